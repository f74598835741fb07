// The report engine's functions registered by name.
#include "vorlan/report/report_functions.h"

#include "platform/core/text.h"
#include "vorlan/report/desktop_functions.h"
#include "vorlan/report/report_class.h"
#include "vorlan/report/report_values.h"
#include "vorlan/report/skippers.h"

namespace kob::report {

namespace {

// Any non-text argument, nil included, reads as the empty text.
std::string textArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// The layout name is trimmed and the device is passed on as given. The message keeps the
// PrintRequest default unless a text is given. keepOpen is set only by a logical true. The number
// returned is dataPrint's result code.
Value fnDataPrint(Runtime& rt, Args& a) {
  PrintRequest r;
  r.layout = trimmed(textArg(a, 0));
  r.device = a[1];
  if (a[2].isText()) r.message = a[2].textCopy();
  r.keepOpen = a[3].isLogical() && a[3].asLogical();
  r.file = textArg(a, 4);
  return Value::number(dataPrint(rt, r));
}

// Nil when outputDevice gives no code.
Value fnGetOutputDevice(Runtime& rt, Args& a) {
  std::optional<std::string> code = outputDevice(rt, textArg(a, 0));
  return code ? Value::text(*code) : Value();
}

Value fnEmailReport(Runtime& rt, Args& a) {
  emailReport(rt, textArg(a, 0));
  return Value();
}

// Always returns false, whatever chooseTemplate did.
Value fnGetTemplate(Runtime& rt, Args&) {
  chooseTemplate(rt);
  return Value::logical(false);
}

Value fnPrintWhile(Runtime& rt, Args& a) { return Value::logical(printWhile(rt, a[0])); }
Value fnPrintFor(Runtime& rt, Args& a) { return Value::logical(printFor(rt, a[0])); }
Value fnPrintWf(Runtime& rt, Args& a) { return Value::logical(printWhileFor(rt, a[0], a[1])); }

// Only the first letter counts, so "Number" gives 0. An empty or non-text argument passes a blank,
// which emptyOfType maps to nil.
Value fnType2Nul(Runtime&, Args& a) {
  const std::string t = textArg(a, 0);
  return emptyOfType(t.empty() ? ' ' : t[0]);
}

Value fnMakeNulVar(Runtime& rt, Args& a) { return emptyOfExpression(rt, textArg(a, 0)); }

}  // namespace

// The report classes and the desktop functions are registered first, then the nine names below, on
// the same function registry.
void registerReportFunctions(Runtime& rt) {
  registerReportClasses(rt);
  registerDesktopFunctions(rt);
  FunctionRegistry& f = rt.functions();
  f.add("DATAPRINT", fnDataPrint);
  f.add("GETOUTPUTDEVICE", fnGetOutputDevice);
  f.add("EMAILREPORT", fnEmailReport);
  f.add("GETTEMPLATE", fnGetTemplate);
  f.add("PRINTWHILE", fnPrintWhile);
  f.add("PRINTFOR", fnPrintFor);
  f.add("PRINTWF", fnPrintWf);
  f.add("TYPE2NUL", fnType2Nul);
  f.add("MAKENULVAR", fnMakeNulVar);
}

}  // namespace kob::report
