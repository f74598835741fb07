// The classes of the report objects as layout expressions see them
// (ThisReport():PageNum, ThisReport():SetPRC(48,0), ThisReport():oRep:MaxRow())
// and THISREPORT.
#include "vorlan/report/report_class.h"

#include "platform/lang/classes.h"
#include "vorlan/report/report.h"
#include "vorlan/report/page_device.h"
#include "vorlan/report/running_report.h"
#include "vorlan/report/xlsx_device.h"

namespace kob::report {

namespace {

Value num(double v) { return Value::number(v); }
Value txt(const std::string& s) { return Value::text(s); }
// Gives `otherwise` when the argument at `i` is not a number; a number is truncated toward zero by
// the cast, so 2.9 gives 2 and -2.9 gives -2.
int intArg(const Args& a, int i, int otherwise = 0) {
  return a[i].isNumber() ? static_cast<int>(a[i].asNumber()) : otherwise;
}

// Registers VRL_REPORT. Each member wraps one Report getter and is read-only, except PageNum, PosX
// and PosY, which also take a setter.
void defineReport(ClassTable& classes) {
  ClassInfo& c = classes.define("VRL_REPORT");
  c.memberOf<Report>("device", [](Runtime&, Report& r) { return txt(r.deviceCode()); });
  c.memberOf<Report>("Type", [](Runtime&, Report& r) { return num(static_cast<int>(r.type())); });
  c.memberOf<Report>("oRep", [](Runtime&, Report& r) {
    // Gives nil while the report has no device, so a layout expression can test oRep before
    // calling a device method such as MaxRow().
    return r.deviceRef() ? Value::object(r.deviceRef()) : Value();
  });
  c.memberOf<Report>("FileName", [](Runtime&, Report& r) { return txt(r.fileName()); });
  c.memberOf<Report>("RetVal", [](Runtime&, Report& r) { return num(r.retVal()); });
  c.memberOf<Report>("pageLen", [](Runtime&, Report& r) { return num(r.layout().pageLen); });
  c.memberOf<Report>("pageWid", [](Runtime&, Report& r) { return num(r.layout().pageWid); });
  c.memberOf<Report>("footLen", [](Runtime&, Report& r) { return num(r.layout().footLen); });
  c.memberOf<Report>("papertype", [](Runtime&, Report& r) { return txt(r.layout().paperType); });
  c.memberOf<Report>("orient", [](Runtime&, Report& r) { return txt(r.layout().orient); });
  c.memberOf<Report>("topmargin", [](Runtime&, Report& r) { return num(r.layout().topMargin); });
  c.memberOf<Report>("leftmargin", [](Runtime&, Report& r) { return num(r.layout().leftMargin); });
  c.memberOf<Report>("copies", [](Runtime&, Report& r) { return num(r.layout().copies); });
  c.memberOf<Report>("initprn", [](Runtime&, Report& r) { return txt(r.layout().initPrn); });
  // varnum, brknum and subnum are counts: the sizes of the layout's variable names, breaks and
  // conditions lists, not values kept on the report.
  c.memberOf<Report>("varnum", [](Runtime&, Report& r) { return num(r.layout().varNames.size()); });
  c.memberOf<Report>("vartype", [](Runtime&, Report& r) { return txt(r.layout().varTypes); });
  c.memberOf<Report>("brknum", [](Runtime&, Report& r) { return num(r.layout().breaks.size()); });
  c.memberOf<Report>("brklev", [](Runtime&, Report& r) { return num(r.brkLev()); });
  c.memberOf<Report>("subnum", [](Runtime&, Report& r) { return num(r.layout().conditions.size()); });
  // Assigning PageNum truncates the number to an int before it reaches setPageNum.
  c.memberOf<Report>(
      "PageNum", [](Runtime&, Report& r) { return num(r.pageNum()); },
      [](Runtime&, Report& r, const Value& v) { r.setPageNum(static_cast<int>(v.asNumber())); });
  c.memberOf<Report>("starting", [](Runtime&, Report& r) { return Value::logical(r.starting()); });
  c.memberOf<Report>("printing", [](Runtime&, Report& r) { return Value::logical(r.printing()); });
  c.memberOf<Report>("ChangingPage", [](Runtime&, Report& r) { return Value::logical(r.changingPage()); });
  c.memberOf<Report>("UsrBrk", [](Runtime&, Report& r) { return Value::logical(r.userBreak()); });
  c.memberOf<Report>("dbfActive", [](Runtime&, Report& r) { return Value::logical(r.dbfActive()); });
  c.memberOf<Report>("oldRec", [](Runtime&, Report& r) { return num(r.oldRec()); });
  c.memberOf<Report>("curRec", [](Runtime&, Report& r) { return num(r.curRec()); });
  // PosX reads and sets the column (pCol) and PosY the row (pRow). Each setter passes the other
  // coordinate unchanged to setPrc, so moving one axis never resets the other.
  c.memberOf<Report>(
      "PosX", [](Runtime&, Report& r) { return num(r.pCol()); },
      [](Runtime&, Report& r, const Value& v) { r.setPrc(r.pRow(), static_cast<int>(v.asNumber())); });
  c.memberOf<Report>(
      "PosY", [](Runtime&, Report& r) { return num(r.pRow()); },
      [](Runtime&, Report& r, const Value& v) { r.setPrc(static_cast<int>(v.asNumber()), r.pCol()); });
  // SetPrc(row, col): a missing or non-number argument becomes 0, so SetPrc() with no arguments
  // moves to row 0, column 0. It always returns nil.
  c.methodOf<Report>("SetPrc", [](Runtime&, Report& r, Args& a) {
    r.setPrc(intArg(a, 0), intArg(a, 1));
    return Value();
  });
  c.methodOf<Report>("PRow", [](Runtime&, Report& r, Args&) { return num(r.pRow()); });
  c.methodOf<Report>("PCol", [](Runtime&, Report& r, Args&) { return num(r.pCol()); });
  c.methodOf<Report>("ChangePage", [](Runtime&, Report& r, Args&) {
    r.changePage();
    return Value();
  });
  // The index defaults to 1 when it is not a number, so RepForm(3) prints the first entry of
  // section 3. The logical result is repForm's, which is the user-break flag from pollBreak.
  c.methodOf<Report>("RepForm", [](Runtime&, Report& r, Args& a) {
    return Value::logical(r.repForm(intArg(a, 0), intArg(a, 1, 1)));
  });
}

// Builds the device class tree. VRL_NULPRN, VRL_EPSONPRN, VRL_PDF and VRL_PRINTER derive from
// VRL_DEVICE. VRL_TXTPRN derives from VRL_EPSONPRN and VRL_HTMLPRN from VRL_TXTPRN. VRL_XLSXPRN
// derives from VRL_EPSONPRN and adds CellAddr.
void defineDevices(ClassTable& classes) {
  ClassInfo& base = classes.define("VRL_DEVICE");
  // Each metric member reads one double field of DeviceMetrics through the captured
  // pointer-to-member, so adding a metric needs only one more call below. `base` is captured by
  // reference, which holds only while defineDevices runs.
  auto metric = [&base](const char* name, double DeviceMetrics::*m) {
    base.memberOf<ReportDevice>(name, [m](Runtime&, ReportDevice& d) { return num(d.metrics().*m); });
  };
  metric("LineHeight", &DeviceMetrics::lineHeight);
  metric("CharWidth", &DeviceMetrics::charWidth);
  metric("CharHeight", &DeviceMetrics::charHeight);
  metric("TopMargin", &DeviceMetrics::topMargin);
  metric("LeftMargin", &DeviceMetrics::leftMargin);
  metric("PageHeight", &DeviceMetrics::pageHeight);
  metric("BottomMargin", &DeviceMetrics::bottomMargin);
  base.memberOf<ReportDevice>("landscape",
                              [](Runtime&, ReportDevice& d) { return Value::logical(d.metrics().landscape); });
  base.methodOf<ReportDevice>("MaxRow", [](Runtime&, ReportDevice& d, Args&) { return num(d.maxRow()); });
  // VRL_NULPRN adds nothing of its own; it only inherits the metrics and MaxRow.
  classes.define("VRL_NULPRN", &base);
  const ClassInfo& epson = classes.define("VRL_EPSONPRN", &base);
  const ClassInfo& txt = classes.define("VRL_TXTPRN", &epson);
  classes.define("VRL_HTMLPRN", &txt);
  ClassInfo& xlsx = classes.define("VRL_XLSXPRN", &epson);
  // Both CellAddr arguments default to 0 when they are not numbers.
  xlsx.methodOf<XlsxDevice>("CellAddr", [](Runtime&, XlsxDevice& d, Args& a) {
    return Value::text(d.cellAddr(intArg(a, 0), intArg(a, 1)));
  });
  // VRL_PDF and VRL_PRINTER are two separate children of VRL_DEVICE. Each gets its own copy of the
  // three page members, and neither inherits from the other.
  for (const char* name : {"VRL_PDF", "VRL_PRINTER"}) {
    ClassInfo& page = classes.define(name, &base);
    page.memberOf<PageDevice>("PageWidth", [](Runtime&, PageDevice& d) { return num(d.pageWidth()); });
    page.memberOf<PageDevice>("RightMargin", [](Runtime&, PageDevice& d) { return num(d.rightMargin()); });
    page.memberOf<PageDevice>("xScaling", [](Runtime&, PageDevice& d) { return num(d.xScaling()); });
  }
}

// THISREPORT(): the running report or nil; THISREPORT(report or nil) makes
// it the running report and gives the previous one.
Value fnThisReport(Runtime& rt, Args& a) {
  RunningReport& running = rt.service<RunningReport>();
  // Called with no arguments it is a plain getter and leaves the running report unchanged.
  if (a.size() == 0) return running.get() ? Value::object(running.get()) : Value();
  Ref<Report> next;
  // Only an object whose class name is VRL_REPORT is cast to Report. Nil, a number or an object of
  // another class leaves `next` empty, so that call clears the running report.
  if (Object* o = a[0].asObject(); o && o->className() == "VRL_REPORT") next = Ref<Report>(static_cast<Report*>(o));
  // The previous report is returned whether the new one is a report or empty, so a caller can put
  // it back later with a second THISREPORT call.
  Ref<Report> old = running.set(next);
  return old ? Value::object(old) : Value();
}

}  // namespace

void registerReportClasses(Runtime& rt) {
  ClassTable& classes = rt.service<ClassTable>();
  defineReport(classes);
  defineDevices(classes);
  rt.functions().add("THISREPORT", fnThisReport);
}

}  // namespace kob::report
