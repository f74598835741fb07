// The report engine over a recording device: the order of the sections at
// group breaks, the page overflow, the modes, the report variables and their
// reset, Esc during printing, the skipper that ends at once, the metrics.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "vorlan/report/null_device.h"
#include "vorlan/report/report.h"
#include "vorlan/report/running_report.h"

namespace kob::report::test {
namespace {

// Records every message as "row:col:text", "page" and "sep:row".
class RecordingDevice : public ReportDevice {
 public:
  // Reports as a printer with the null printer's class name, so the engine treats it as a printing
  // device.
  RecordingDevice() : ReportDevice(DeviceType::Printer) {}
  std::string_view className() const override { return "VRL_NULPRN"; }
  // Unit metrics make coordinates plain rows and columns; the page height is the layout's page
  // length and the bottom margin its footer length, which gives MaxRow 64, 4 and 5 for pages of
  // 66, 6 and 7 lines with 3 footer lines, as the tests below use.
  bool prepare(Report& r, bool) override {
    m_.pageHeight = r.layout().pageLen;
    m_.lineHeight = m_.charWidth = m_.charHeight = 1;
    setBottomMargin(r.layout().footLen);
    return true;
  }
  // Events keep row first, then column, cut to whole numbers; texts keeps only the strings and
  // page ends.
  void textOutAt(double x, double y, std::string_view text) override {
    events.push_back(std::to_string(int(y)) + ":" + std::to_string(int(x)) + ":" + std::string(text));
    texts.emplace_back(text);
  }
  // Styled text goes through the same recording, and its bold value is also kept in bolds, one
  // entry per styled call.
  void textAttr(double x, double y, std::string_view text, const TextStyle& s) override {
    textOutAt(x, y, text);
    bolds.push_back(s.bold);
  }
  void endPage() override {
    events.push_back("page");
    texts.push_back("page");
  }
  // Separators reach only events, so texts holds printed strings and page ends alone.
  void separator(double, double y, std::string_view, std::string_view) override {
    events.push_back("sep:" + std::to_string(int(y)));
  }
  bool destroy(Report&, bool) override { return true; }

  // Every placed text as "row:col:text", plus "page" and "sep:row" markers, in call order.
  std::vector<std::string> events;
  std::vector<std::string> texts;
  std::vector<int> bolds;
};

// Pushes Esc into the keyboard queue when its argument is true.
Value pushEscWhen(Runtime& rt, Args& a) {
  // Only a true logical argument queues Esc; the empty text returned lets the call be appended to
  // a print expression without changing what it prints.
  if (a[0].isLogical() && a[0].asLogical()) rt.service<Console>().queue().push(key::kEsc);
  return Value::text("");
}

class EngineTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    rt.functions().add("PUSHESCWHEN", pushEscWhen);
  }

  // Builds table grp with one record per pair, G and C taken from the pair and N always 1, so a
  // sum over N counts the records read.
  dbf::WorkArea* groups(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::vector<Value>> values;
    for (const auto& [g, c] : rows) values.push_back({Value::text(g), Value::text(c), Value::number(1)});
    return makeTable("grp", {{"G", 'C', 1, 0}, {"C", 'C', 1, 0}, {"N", 'N', 5, 0}}, values);
  }

  // Runs layout `name` on `device` (the recording device when null).
  int run(const std::string& name, Ref<ReportDevice> device = nullptr, DeviceType type = DeviceType::Printer) {
    if (!device) device = dev;
    report = makeRef<Report>(rt);
    report->init("nul", "");
    // setDevice replaces the "nul" device chosen by init, so the recording device or the one
    // passed in receives the output.
    report->setDevice(device, type);
    EXPECT_EQ(report->readFormat(name), kDone);
    // The report's variables are declared in this scope, which has to stay alive until output and
    // destroy have run.
    PrivateScope scope(rt);
    report->declareVariables(scope);
    EXPECT_TRUE(report->create(false));
    const int result = report->output();
    EXPECT_TRUE(report->destroy(false));
    return result;
  }

  // One recording device per test, so its logs build up across every run in that test.
  Ref<RecordingDevice> dev = makeRef<RecordingDevice>();
  Ref<Report> report;
};

// One break on grp->G with a header and a footer, and a detail; each footer also prints the record
// number the table stands on.
constexpr const char* kOneLevel =
    "page 66 80 3\nskipper \"PrintFor(\".t.\")\"\n"
    "break \"grp->G\"\n header 0 r\n  print 1 0 \"'H:' + grp->G\"\n end\n"
    " footer 0 r\n  print 1 0 \"'F:' + grp->G + LTrim(Str(RecNo()))\"\n end\nend\n"
    "detail 0 r\n print 1 0 \"'D:' + grp->G\"\nend\n";

TEST_F(EngineTest, OneGroupLevelPrintsHeaderDetailsFooterPerGroup) {
  useLayouts({{"one", kOneLevel}});
  groups({{"A", "1"}, {"A", "2"}, {"B", "1"}});
  EXPECT_EQ(run("one"), kDone);
  // The footer of A is printed while the table stands on the last A (record 2).
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"H:A", "D:A", "D:A", "F:A2", "H:B", "D:B", "F:B3"}));
}

// The last record changes G but keeps C at 2; the inner level is still closed and reopened (FC2,
// FGA, HGB, HC2), because an outer change ends both levels.
TEST_F(EngineTest, AnOuterChangeClosesAndOpensBothLevels) {
  useLayouts({{"two",
               "page 66 80 3\nskipper \"PrintFor(\".t.\")\"\n"
               "break \"grp->G\"\n header 0 r\n  print 1 0 \"'HG' + grp->G\"\n end\n"
               " footer 0 r\n  print 1 0 \"'FG' + grp->G\"\n end\nend\n"
               "break \"grp->C\"\n header 0 r\n  print 1 0 \"'HC' + grp->C\"\n end\n"
               " footer 0 r\n  print 1 0 \"'FC' + grp->C\"\n end\nend\n"
               "detail 0 r\n print 1 0 \"'D' + grp->G + grp->C\"\nend\n"}});
  groups({{"A", "1"}, {"A", "2"}, {"B", "2"}});
  EXPECT_EQ(run("two"), kDone);
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"HGA", "HC1", "DA1", "FC1", "HC2", "DA2", "FC2", "FGA", "HGB",
                                                  "HC2", "DB2", "FC2", "FGB"}));
}

// A skipper that is false at once still prints each section once, in the order report header, page
// header, group header, detail, group footer, summary and page footer, and leaves the table on
// record 1.
TEST_F(EngineTest, SkipperFalseAtOncePrintsEverySectionOnce) {
  useLayouts({{"once",
               "page 66 80 3\nskipper \".f.\"\n"
               "break \"grp->G\"\n header 0 r\n  text 1 0 \"gh\"\n end\n footer 0 r\n  text 1 0 \"gf\"\n end\nend\n"
               "reportheader 0 a\n text 0 0 \"rh\"\nend\npageheader 0 r\n text 1 0 \"ph\"\nend\n"
               "detail 0 r\n text 1 0 \"d\"\nend\npagefooter 0 r\n text 1 0 \"pf\"\nend\n"
               "summary 0 r\n text 1 0 \"s\"\nend\n"}});
  groups({{"A", "1"}, {"A", "2"}});
  EXPECT_EQ(run("once"), kDone);
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"rh", "ph", "gh", "d", "gf", "s", "pf"}));
  EXPECT_EQ(rt.service<dbf::WorkAreas>().current()->recno(), 1u);
}

// The report is created but not run, so repForm can be called at chosen rows to test the page
// overflow by itself.
TEST_F(EngineTest, ASectionMovesToANewPageOnlyWhenItDoesNotFit) {
  useLayouts({{"fit",
               "page 66 80 3\nskipper \".f.\"\n"
               "pageheader 0 a\n text 0 0 \"ph\"\nend\npagefooter 0 r\n text 1 0 \"pf\"\nend\n"
               "detail 3 a\n text 0 0 \"d\"\nend\n"}});
  groups({{"A", "1"}});
  report = makeRef<Report>(rt);
  report->init("nul", "");
  report->setDevice(dev, DeviceType::Printer);
  ASSERT_EQ(report->readFormat("fit"), kDone);
  ASSERT_TRUE(report->create(false));
  EXPECT_EQ(dev->maxRow(), 64);
  // setPrc sets the current print row; a detail of height 3 tested at row 62 ends at 64, which is
  // MaxRow.
  report->setPrc(62, 0);
  report->repForm(3);  // 62 + 3 - 1 = 64: stays
  EXPECT_EQ(dev->texts, std::vector<std::string>{"d"});
  report->setPrc(63, 0);
  report->repForm(3);  // 65 > 64: footer, new page, header, then the section
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"d", "pf", "page", "ph", "d"}));
  // The overflow does not change pageNum: it still reads 1.
  EXPECT_EQ(report->pageNum(), 1);
}

// A detail in upper-case mode R starts a new page for each record but the first: three records
// give pages P1 to P3, and no page end follows the last one.
TEST_F(EngineTest, UpperCaseModeStartsEveryRecordButTheFirstOnANewPage) {
  useLayouts({{"newpg",
               "page 66 80 3\nskipper \"PrintFor(\".t.\")\"\n"
               "pageheader 0 A\n print 0 0 \"'P' + LTrim(Str(ThisReport():PageNum))\"\nend\n"
               "detail 0 R\n print 1 0 \"grp->G\"\nend\n"}});
  groups({{"A", "1"}, {"B", "1"}, {"C", "1"}});
  EXPECT_EQ(run("newpg"), kDone);
  // The page header's own upper-case mode does not start pages without end.
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"P1", "A", "page", "P2", "B", "page", "P3", "C"}));
}

// The program runs with SET FIXED on and two decimals: the page number is
// still printed whole.
TEST_F(EngineTest, PageNumbersPrintWholeWithFixedDecimals) {
  rt.settings().fixed = true;
  rt.settings().decimals = 2;
  useLayouts({{"pagnum",
               "page 66 80 3\nskipper \"PrintFor(\".t.\")\"\n"
               "pageheader 0 a\n print 0 0 \"'Pag. ' + LTrim(Str(ThisReport():PageNum))\"\nend\n"
               "detail 0 R\n print 1 0 \"grp->G\"\nend\n"}});
  groups({{"A", "1"}, {"B", "1"}});
  EXPECT_EQ(run("pagnum"), kDone);
  // With SET FIXED and two decimals Str would add decimals; the page number still prints as "Pag.
  // 1", not "Pag. 1.00".
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"Pag. 1", "A", "page", "Pag. 2", "B"}));
}

TEST_F(EngineTest, VariablesChangeBeforeEachDetailAndAfterAPageChange) {
  useLayouts({{"vars",
               "page 6 80 3\nskipper \"PrintFor(\".t.\")\"\nvariable nSum N \"nSum + grp->N\"\n"
               "pageheader 0 a\n print 0 0 \"'riporto ' + LTrim(Str(nSum))\"\nend\n"
               "pagefooter 0 r\n print 1 0 \"'totale ' + LTrim(Str(nSum))\"\nend\n"
               "detail 1 r\n print 1 0 \"LTrim(Str(nSum))\"\nend\n"}});
  groups({{"A", "1"}, {"A", "2"}, {"A", "3"}, {"A", "4"}, {"A", "5"}, {"A", "6"}});
  // A page of 6 lines with 3 of footer: MaxRow 4; the sixth detail, tested
  // at row 5, goes to the next page after the footer and header that show
  // the total of the records before it.
  EXPECT_EQ(run("vars"), kDone);
  // Each N is 1, so nSum counts the records: details 1 to 5 fill the first page, its footer shows
  // 5, the header of the next page carries 5 forward, and the sixth detail brings it to 6.
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"riporto 0", "1", "2", "3", "4", "5", "totale 5", "page",
                                                  "riporto 5", "6", "totale 6"}));
}

// A page footer knows whether a page follows it: the footers of the page
// changes (by a detail and by a summary that does not fit) see ChangingPage
// true, the one after the summary false.
TEST_F(EngineTest, PageFooterKnowsWhetherAnotherPageFollows) {
  useLayouts({{"follow",
               "page 7 80 3\nskipper \"PrintFor(\".t.\")\"\n"
               "pagefooter 0 r\n print 1 0 \"iif(ThisReport():ChangingPage, 'segue', 'fine')\"\nend\n"
               "detail 1 r\n print 1 0 \"grp->G\"\nend\nsummary 3 r\n text 1 0 \"riepilogo\"\nend\n"}});
  std::vector<std::pair<std::string, std::string>> rows;
  // Twelve records A to L, which fill two pages of six details before the summary.
  for (char g = 'A'; g <= 'L'; ++g) rows.push_back({std::string(1, g), "1"});
  groups(rows);
  // MaxRow 5: a detail tested at row 5 still prints (at row 6), the next one
  // starts a page; the summary tested at row 6 needs rows 7 to 9.
  EXPECT_EQ(run("follow"), kDone);
  EXPECT_EQ(dev->texts, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "segue", "page", "G", "H", "I", "J",
                                                  "K", "L", "segue", "page", "riepilogo", "fine"}));
  // Once the report is over, changingPage is false.
  EXPECT_FALSE(report->changingPage());
}

// Each item prints its variable and resets it to the empty value of its type, so the final print
// sees 0, "", false and an empty date.
TEST_F(EngineTest, PrintAndResetEmptiesTheVariableByItsType) {
  useLayouts({{"reset",
               "page 66 80 3\nskipper \".f.\"\nvariable nN N \"42\"\nvariable cC C \"'testo'\"\n"
               "variable lL L \".t.\"\nvariable dD D \"Date()\"\n"
               "detail 0 r\n item 1 0\n  expr \"nN\"\n  reset\n end\n item 1 0\n  expr \"cC\"\n  reset\n end\n"
               " item 1 0\n  expr \"lL\"\n  reset\n end\n item 1 0\n  expr \"dD\"\n  reset\n end\n"
               " print 1 0 \"Str(nN) + '|' + cC + '|' + iif(lL, 'T', 'F') + '|' + DToS(dD)\"\nend\n"}});
  groups({{"A", "1"}});
  EXPECT_EQ(run("reset"), kDone);
  // Four items and the final print make five texts.
  ASSERT_EQ(dev->texts.size(), 5u);
  // Str of 0 gives ten characters, "         0"; the empty text adds nothing, false prints F, and
  // DToS of an empty date gives eight spaces.
  EXPECT_EQ(dev->texts[4], "         0||F|        ");
}

// The null device still evaluates items, but it does not run their reset, so nN keeps 42 and
// PushEscWhen never fires.
TEST_F(EngineTest, TheNullDeviceEvaluatesItemsButResetsNothing) {
  useLayouts({{"nulrs",
               "page 66 80 0\nskipper \".f.\"\nvariable nN N \"42\"\n"
               "detail 0 r\n item 1 0\n  expr \"nN\"\n  reset\n end\n"
               " print 1 0 \"PushEscWhen(nN == 0)\"\nend\n"}});
  groups({{"A", "1"}});
  // nN keeps 42: no Esc is pushed, so the report ends well.
  EXPECT_EQ(run("nulrs", makeRef<NullDevice>(), DeviceType::Null), kDone);
}

// The Esc queued while B prints stops the report: neither C, nor the summary, nor the page footer
// is printed, and the interruption line comes third.
TEST_F(EngineTest, EscDuringADetailStopsWithTheInterruptionLine) {
  useLayouts({{"esc",
               "page 66 40 3\nskipper \"PrintFor(\".t.\")\"\n"
               "detail 0 r\n print 1 0 \"grp->G + PushEscWhen(grp->G == 'B')\"\nend\n"
               "summary 0 r\n text 1 0 \"riepilogo\"\nend\npagefooter 0 r\n text 1 0 \"piede\"\nend\n"}});
  groups({{"A", "1"}, {"B", "1"}, {"C", "1"}});
  EXPECT_EQ(run("esc"), kCancelled);
  ASSERT_EQ(dev->texts.size(), 3u);
  EXPECT_EQ(dev->texts[0], "A");
  EXPECT_EQ(dev->texts[1], "B");
  // The dash line is 40 characters wide, the page width given in the layout: 10 dashes, a space,
  // 17 letters, a space and 11 dashes, placed at row 3, column 1.
  EXPECT_EQ(dev->events[2], "3:1:---------- STAMPA INTERROTTA -----------");
  // The table stands on the record the skipper had reached.
  EXPECT_EQ(rt.service<dbf::WorkAreas>().current()->recno(), 2u);
}

// The condition sections run only around B: "prima" takes row 2 and pushes B down to row 3, and
// "dopo" shares B's row at column 10; the -1 item goes at column 2, after "A" and one space.
TEST_F(EngineTest, ConditionalSectionsAndAttributes) {
  useLayouts({{"cond",
               "page 66 80 3\nskipper \"PrintFor(\".t.\")\"\n"
               "condition \"grp->G == 'B'\"\n before 0 r\n  text 1 0 \"prima\"\n end\n"
               " after 0 r\n  text 0 10 \"dopo\"\n end\nend\n"
               "detail 0 r\n print 1 0 \"grp->G\"\n item 0 -1\n  expr \"'x'\"\n  attr \"=iif(grp->G == 'B', 'bb', '')\"\n"
               " end\nend\n"}});
  groups({{"A", "1"}, {"B", "1"}});
  EXPECT_EQ(run("cond"), kDone);
  EXPECT_EQ(dev->events, (std::vector<std::string>{"1:0:A", "1:2:x", "2:0:prima", "3:0:B", "3:2:x", "3:10:dopo"}));
  // Only B's item goes through textAttr, because only there does the attribute expression give
  // "bb", and its bold value is recorded as 2.
  EXPECT_EQ(dev->bolds, std::vector<int>{2});
}

// Column -1 places an item one space after the previous one: 61 + 20 + 1 = 82; a row offset of 2
// moves down, and column 5 is taken as it stands.
TEST_F(EngineTest, ColumnsAfterThePreviousItem) {
  useLayouts({{"cols",
               "page 66 120 3\nskipper \".f.\"\n"
               "detail 0 r\n print 0 61 \"Replicate('x', 20)\"\n print 0 -1 \"'y'\"\n print 2 0 \"'z'\"\n"
               " print 0 5 \"'w'\"\nend\n"}});
  EXPECT_EQ(run("cols"), kDone);
  EXPECT_EQ(dev->events, (std::vector<std::string>{"0:61:xxxxxxxxxxxxxxxxxxxx", "0:82:y", "2:0:z", "2:5:w"}));
}

struct MaxRowCase {
  const char* page;
  const char* orient;
  DeviceType type;
  int maxRow;
};

// MaxRow per device type: the null device gives 172 in portrait and 120 in landscape, the text
// device 64 for 66 lines with 3 of footer.
TEST_F(EngineTest, MaxRowOfTheDevices) {
  const MaxRowCase cases[] = {
      {"66 80 0", "", DeviceType::Null, 172},
      {"66 80 0", "L", DeviceType::Null, 120},
      {"66 80 3", "", DeviceType::Text, 64},
  };
  std::vector<std::pair<std::string, std::string>> layouts;
  for (size_t i = 0; i < std::size(cases); ++i)
    layouts.push_back({"m" + std::to_string(i), std::string("page ") + cases[i].page + "\norient \"" +
                                                    cases[i].orient + "\"\nskipper \".f.\"\n"});
  useLayouts(layouts);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Ref<Report> r = makeRef<Report>(rt);
    // The device name passed to init selects the device; the text device writes into the test's
    // own folder.
    r->init(cases[i].type == DeviceType::Null ? "nul" : "txt", (dir / "m.txt").string());
    ASSERT_EQ(r->readFormat("m" + std::to_string(i)), kDone);
    ASSERT_TRUE(r->create(false));
    EXPECT_EQ(r->device()->maxRow(), cases[i].maxRow);
    EXPECT_TRUE(r->destroy(false));
  }
}

// Colours are read as blue, green, red; "FF" gives the same fractions as "0000FF", so a short text
// is padded on the left to six digits before the pairs are read.
TEST(Colours, BlueGreenRedTextsArePaddedBeforeTheyAreSplit) {
  struct Case {
    const char* hex;
    Rgb rgb;
  };
  const Case cases[] = {{"FF0000", {0, 0, 1}}, {"0000FF", {1, 0, 0}}, {"FF", {1, 0, 0}}, {"FF00", {0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    const Rgb got = colourFractions(c.hex);
    EXPECT_DOUBLE_EQ(got.red, c.rgb.red);
    EXPECT_DOUBLE_EQ(got.green, c.rgb.green);
    EXPECT_DOUBLE_EQ(got.blue, c.rgb.blue);
  }
}

// ThisReport exposes the running report to layout expressions: its device name "nul", page width
// 80 and MaxRow 64; "si" lands at column 10, after nine characters and a space; SetPrc called
// inside an expression moves the next item to row 9.
TEST_F(EngineTest, ThisReportShowsTheRunningReportToExpressions) {
  useLayouts({{"this",
               "page 66 80 3\nskipper \"ThisReport():starting\"\n"
               "detail 0 r\n print 1 0 \"ThisReport():device + '/' + LTrim(Str(ThisReport():pageWid)) + '/' + "
               "LTrim(Str(ThisReport():oRep:MaxRow()))\"\n print 0 -1 \"iif(ThisReport():printing, 'si', 'no')\"\n"
               " print 0 0 \"(ThisReport():SetPrc(9, 3), '')\"\n print 0 -1 \"'dopo'\"\nend\n"}});
  EXPECT_EQ(run("this"), kDone);
  EXPECT_EQ(dev->events, (std::vector<std::string>{"1:0:nul/80/64", "1:10:si", "9:0:", "9:1:dopo"}));
  // After the run ThisReport gives NIL, so no report is left in place.
  EXPECT_TRUE(eval("ThisReport() == NIL").asLogical());
}

}  // namespace
}  // namespace kob::report::test
