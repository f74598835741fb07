// The report functions by name: the record skippers over a table, the empty
// values, a layout whose prepare expression says no, a missing layout, and
// the directives' arguments as the devices receive them.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "tests/support/call_registered.h"
#include "vorlan/report/report.h"
#include "vorlan/report/running_report.h"

namespace kob::report::test {
namespace {

using kob::testing::callRegistered;

// Table num holds N from 1 to 6, one value per record.
class FunctionsTest : public ReportTest {
 protected:
  dbf::WorkArea* numbers() {
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= 6; ++i) rows.push_back({Value::number(i, 2, 0)});
    return makeTable("num", {{"N", 'N', 2, 0}}, rows);
  }
};

struct SkipCase {
  const char* expression;
  // The record the table stands on after each call that yields true; the first record is never
  // listed, because the skipper moves past the current record before it tests.
  std::vector<uint32_t> records;  // where each call that yields true stands
};

// Each expression is called until it yields false: PrintWhile stops at N 4, so 2 and 3; PrintFor
// with odd N gives 3 and 5; PrintWf gives the even records before N 6, 2 and 4; PrintFor(NIL)
// visits every record after the first.
TEST_F(FunctionsTest, SkippersMoveToTheNextRecordToPrint) {
  const SkipCase cases[] = {
      {"PrintWhile('num->N < 4')", {2, 3}},
      {"PrintFor('num->N % 2 == 1')", {3, 5}},
      {"PrintWf('num->N < 6', 'num->N % 2 == 0')", {2, 4}},
      {"PrintFor(NIL)", {2, 3, 4, 5, 6}},
  };
  dbf::WorkArea* wa = numbers();
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.expression);
    // Each case starts from the first record.
    wa->goTop();
    std::vector<uint32_t> reached;
    while (eval(c.expression).asLogical()) reached.push_back(wa->recno());
    EXPECT_EQ(reached, c.records);
  }
  rt.service<dbf::WorkAreas>().closeAll();
  EXPECT_FALSE(eval("PrintFor('.t.')").asLogical());  // no table: no record
}

// TYPE2NUL gives the empty value for a type letter and NIL for an unknown letter or a non-text
// argument; MAKENULVAR evaluates its text and gives the empty value of the result's type.
TEST_F(FunctionsTest, EmptyValuesByTypeLetterAndByExpression) {
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::text("C")}).sameAs(Value::text("")));
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::text("M")}).sameAs(Value::text("")));
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::text("N")}).sameAs(Value::number(0)));
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::text("L")}).sameAs(Value::logical(false)));
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::text("D")}).sameAs(Value::date(Date())));
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::text("X")}).isNil());
  EXPECT_TRUE(callRegistered(rt, "TYPE2NUL", {Value::number(1)}).isNil());
  EXPECT_TRUE(callRegistered(rt, "MAKENULVAR", {Value::text("Date()")}).sameAs(Value::date(Date())));
  EXPECT_TRUE(callRegistered(rt, "MAKENULVAR", {Value::text("'abc'")}).sameAs(Value::text("")));
  EXPECT_TRUE(callRegistered(rt, "MAKENULVAR", {Value::text("12.5")}).sameAs(Value::number(0)));
}

// DataPrint takes the layout, the device, NIL, a false flag and the file; a prepare expression
// that yields false cancels the report before it runs and leaves no report in place.
TEST_F(FunctionsTest, APrepareExpressionThatSaysNoCancelsTheReport) {
  useLayouts({{"no", "page 66 80 3\nprepare \".f.\"\nskipper \".f.\"\ndetail 0 r\n text 1 0 \"x\"\nend\n"}});
  EXPECT_EQ(eval("DataPrint('no', 'txt', NIL, .F., '" + (dir / "no").string() + "')").asNumber(), kCancelled);
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

TEST_F(FunctionsTest, AMissingLayoutIsTheResourceError) {
  useLayouts({{"yes", "page 66 80 3\nskipper \".f.\"\n"}});
  std::string description;
  {
    // The handler keeps the error's description and answers with NIL; the scope ends at the brace,
    // so later code runs without it.
    Runtime::HandlerScope handler(rt, [&](Runtime&, ErrorObject& e) {
      description = e.description;
      return std::optional<Value>(Value());
    });
    // A missing layout raises the error and DataPrint then returns kNoDevice.
    EXPECT_EQ(eval("DataPrint('manca', 'txt', NIL, .F., '" + (dir / "m").string() + "')").asNumber(), kNoDevice);
  }
  EXPECT_EQ(description, "Object smanca not found");
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

// Records the drawing messages with their arguments.
class DrawingDevice : public ReportDevice {
 public:
  // Metrics chosen so positions can be traced: x = 5 + column × 2 and y = 5 + row × 10.
  DrawingDevice() : ReportDevice(DeviceType::Printer) {}
  std::string_view className() const override { return "VRL_NULPRN"; }
  bool prepare(Report&, bool) override {
    m_.pageHeight = 1000;
    m_.lineHeight = 10;
    m_.charWidth = 2;
    m_.topMargin = m_.leftMargin = 5;
    setBottomMargin(0);
    return true;
  }
  std::string image(std::string_view f, double x, double y, double w, double h) override {
    return log("image " + std::string(f), {x, y, w, h});
  }
  std::string background(std::string_view f) override { return log("background " + std::string(f), {}); }
  std::string line(double x, double y, double l, double r, double p, std::string_view c) override {
    return log("line " + std::string(c), {x, y, l, r, p});
  }
  std::string rect(double x, double y, double w, double r, double p, std::string_view b,
                   std::string_view f) override {
    return log("rect " + std::string(b) + " " + std::string(f), {x, y, w, r, p});
  }
  void separator(double x, double y, std::string_view k, std::string_view c) override {
    log("hsep " + std::string(k) + " " + std::string(c), {x, y});
  }
  bool destroy(Report&, bool) override { return true; }
  // Arguments are cut to whole numbers before logging, so the results can be compared as text.
  std::string log(std::string what, std::initializer_list<double> args) {
    for (double a : args) what += " " + std::to_string(static_cast<int>(a));
    calls.push_back(what);
    return {};
  }
  std::vector<std::string> calls;
};

// The image at row 2, column 3 lands at 5 + 3×2 = 11 and 5 + 2×10 = 25, its name taken from cLogo
// through "="; the separator at row 6, column 2 lands at 9 and 65; colours arrive as hex text, 255
// as FF and 65280 as FF00.
TEST_F(FunctionsTest, DirectivesReachTheDeviceWithTheirArguments) {
  useLayouts({{"draw",
               "page 66 40 0\nskipper \".f.\"\n"
               "detail 0 a\n print 2 3 \"!IMAGE:=cLogo,22,0\"\n print 2 3 \"!background:sfondo.png\"\n"
               " print 4 1 \"!line:0,2,1,0xFF\"\n print 5 0 \"!rect:10,3,0,65280,0\"\n"
               " print 6 2 \"!hsep:=,255\"\n print 6 -1 \"'x'\"\nend\n"}});
  PrivateScope scope(rt);
  scope.declare("cLogo", Value::text("logo.jpg"));
  Ref<DrawingDevice> dev = makeRef<DrawingDevice>();
  Ref<Report> r = makeRef<Report>(rt);
  r->init("nul", "");
  r->setDevice(dev, DeviceType::Printer);
  ASSERT_EQ(r->readFormat("draw"), kDone);
  ASSERT_TRUE(r->create(false));
  EXPECT_EQ(r->output(), kDone);
  // The result of destroy is not checked here.
  r->destroy(false);
  EXPECT_EQ(dev->calls, (std::vector<std::string>{"image logo.jpg 11 25 22 0", "background sfondo.png",
                                                  "line FF 7 45 40 2 1", "rect FF00 0 5 25 10 3 0",
                                                  "hsep = FF 9 65"}));
}

}  // namespace
}  // namespace kob::report::test
