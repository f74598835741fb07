// The XLSX device: typed cells with their number formats read back by
// Python's openpyxl, one worksheet per report of a chain, the interruption
// line as a cell, and a workbook that cannot be written reported as an
// output error.
#include <gtest/gtest.h>

#include "graphic_fixture.h"
#include "vorlan/report/report.h"
#include "vorlan/report/running_report.h"
#include "vorlan/report/xlsx_device.h"

namespace kob::report::test {
namespace {

// Every cell of every sheet: "sheet!A1 type format value b i u", one a line.
constexpr const char* kDumpScript = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=len(sys.argv) > 2)
for ws in wb.worksheets:
    print('sheet', ws.title)
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            f = c.font
            print('%s!%s|%s|%s|%r|%d%d%d' % (ws.title, c.coordinate, c.data_type, c.number_format, c.value,
                  bool(f.b), bool(f.i), f.u == 'single'))
)";

// With `cached`, formula cells show the results stored with them.
std::string dumpWorkbook(const fs::path& xlsx, bool cached = false) {
  int status = 0;
  std::vector<std::string> args = {"/usr/bin/python3", "-c", kDumpScript, xlsx.string()};
  if (cached) args.push_back("cached");
  std::string out = toolOutput(args, status);
  return status == 0 ? out : "openpyxl " + std::to_string(status) + ": " + out;
}

const std::string kCells =
    "page 66 80 0\nskipper \"PrintFor('.t.')\"\n"
    "reportheader 1 a\n  text 0 0 \"Data\"\n  text 0 11 \"Fattura\"\n  text 0 40 \"Importo\"\nend\n"
    "detail 1 r\n"
    "  print 1 0 \"prv->DATA\"\n"
    "  item 0 11\n    expr \"prv->DESCR\"\n    attr \"b\"\n  end\n"
    "  item 0 40\n    expr \"prv->IMPORTO\"\n    picture \"@ZE 99,999,999,999.99\"\n  end\n"
    "  item 0 60\n    expr \"prv->IMPORTO\"\n    picture \"9999\"\n  end\n"
    "  print 0 70 \"prv->IMPORTO\"\n"
    "  item 0 75\n    expr \"Empty(prv->DATA)\"\n    attr \"iu\"\n  end\n"
    "  print 0 78 \"NIL\"\n"
    "end\n";

TEST_F(GraphicTest, CellsKeepTheirTypesAndFormats) {
  KOB_REQUIRE_TOOL("/usr/bin/python3");
  useLayouts({{"celle", kCells}});
  const fs::path xlsx = dir / "celle.xlsx";
  ASSERT_EQ(print("celle", "xlsx", (dir / "celle").string()), kDone);
  EXPECT_EQ(opened, std::vector<std::string>{xlsx.string()});
  const std::string dump = dumpWorkbook(xlsx);
  const char* expected[] = {
      "sheet Foglio1\n",
      "Foglio1!A2|s|General|'Data'|000\n",
      "Foglio1!B2|s|General|'Fattura'|000\n",
      "Foglio1!C2|s|General|'Importo'|000\n",
      "Foglio1!A3|d|DD/MM/YYYY|datetime.datetime(2024, 12, 31, 0, 0)|000\n",
      "Foglio1!B3|s|General|'Cassa'|100\n",
      "Foglio1!C3|n|#,##0.00;-#,##0.00;;|50|000\n",
      "Foglio1!D3|n|0;-0|50|000\n",
      "Foglio1!E3|n|General|50|000\n",
      "Foglio1!F3|b|General|False|011\n",
      "Foglio1!G3|s|General|'### N/D ###'|000\n",
      "Foglio1!A4|n|DD/MM/YYYY|None|000\n",  // the empty date: a blank cell
      "Foglio1!B4|s|General|'Banca è'|100\n",
      "Foglio1!C4|n|#,##0.00;-#,##0.00;;|1234.5|000\n",
      "Foglio1!F4|b|General|True|011\n",
  };
  for (const char* line : expected) EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin:\n" << dump;
}

TEST_F(GraphicTest, AChainGivesASheetPerReport) {
  KOB_REQUIRE_TOOL("/usr/bin/python3");
  useLayouts({{"uno", "page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"primo\"\nend\n"},
              {"due", "page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"secondo\"\nend\n"}});
  struct ChainCase {
    const char* name;
    bool closingCall;
  };
  for (const ChainCase& c : {ChainCase{"chiusa", true}, ChainCase{"finale", false}}) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir / c.name).string();
    ASSERT_EQ(print("uno", "xlsx", file, true), kDone);
    ASSERT_EQ(print("due", "xlsx", file, true), kDone);
    EXPECT_FALSE(fs::exists(file + ".xlsx"));
    if (c.closingCall) {
      ASSERT_EQ(closing("xlsx"), kDone);
    } else {
      ASSERT_EQ(print("uno", "xlsx", file), kDone);  // a last report without the flag still gets its sheet
    }
    EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
    const std::string dump = dumpWorkbook(file + ".xlsx");
    EXPECT_NE(dump.find("Foglio1!A2|s|General|'primo'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Foglio2!A2|s|General|'secondo'"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("sheet Foglio3") != std::string::npos, !c.closingCall) << dump;
    if (!c.closingCall) {
      EXPECT_NE(dump.find("Foglio3!A2|s|General|'primo'"), std::string::npos) << dump;
    }
  }
}

TEST_F(GraphicTest, AnInterruptedWorkbookEndsWithTheInterruptionCell) {
  KOB_REQUIRE_TOOL("/usr/bin/python3");
  useLayouts({{"celle", kCells}});
  rt.service<Console>().queue().push(key::kEsc);
  EXPECT_EQ(print("celle", "xlsx", (dir / "stop").string()), kCancelled);
  const std::string dump = dumpWorkbook(dir / "stop.xlsx");
  EXPECT_NE(dump.find("|s|General|'------------------------------ STAMPA INTERROTTA -------------------------------'"),
            std::string::npos)
      << dump;
}

TEST_F(GraphicTest, AWorkbookThatCannotBeWrittenIsAnOutputError) {
  useLayouts({{"celle", kCells}});
  backend->pause(1000);
  backend->key(key::kEnter);
  EXPECT_EQ(print("celle", "xlsx", (dir / "manca" / "x").string()), kNoDevice);
  EXPECT_TRUE(backend->showed("ERRORE DI OUTPUT"));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

// Items with a formula become formula cells with their value as the stored
// result; a value, even one that looks like a formula, stays a value; an
// invalid formula writes the value alone.
const std::string kFormulas =
    "page 66 80 0\nskipper \"PrintFor('.t.')\"\n"
    "detail 1 r\n"
    "  print 1 0 \"prv->DESCR\"\n"
    "  print 0 21 \"prv->IMPORTO\"\n"
    "  item 0 32\n    expr \"prv->IMPORTO * 2\"\n    picture \"@E 9,999.99\"\n    formula \"=B{r}*2\"\n  end\n"
    "  item 0 45\n    expr \"prv->DESCR\"\n    formula \"=A{r}\"\n  end\n"
    "  item 0 60\n    expr \"prv->IMPORTO\"\n    formula \"=B{r-3}\"\n  end\n"
    "end\n"
    "summary 1 r\n"
    "  item 1 21\n    expr \"1284.5\"\n    formula \"=SUM(B$1:B{r-1})\"\n  end\n"
    "end\n";

TEST_F(GraphicTest, FormulaItemsAreFormulaCellsAndValuesNeverAre) {
  KOB_REQUIRE_TOOL("/usr/bin/python3");
  table->append(false);
  table->put(0, Value::text("=1+2"));
  table->put(1, Value::number(0, 10, 2));
  table->commit();
  useLayouts({{"formule", kFormulas}});
  const fs::path xlsx = dir / "formule.xlsx";
  ASSERT_EQ(print("formule", "xlsx", (dir / "formule").string()), kDone);
  const std::string dump = dumpWorkbook(xlsx);
  const char* formulas[] = {
      "Foglio1!C3|f|#,##0.00;-#,##0.00|'=B3*2'|000\n",
      "Foglio1!D3|f|General|'=A3'|000\n",
      "Foglio1!E3|n|General|50|000\n",      // B{r-3} names no row: the value alone
      "Foglio1!E4|f|General|'=B1'|000\n",   // but names one from row 4 on
      "Foglio1!A5|s|General|'=1+2'|000\n",  // a value from the table stays a text
      "Foglio1!D5|f|General|'=A5'|000\n",
      "Foglio1!A6|f|General|'=SUM(B$1:B5)'|000\n",
  };
  for (const char* line : formulas) EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin:\n" << dump;
  const std::string values = dumpWorkbook(xlsx, true);
  const char* results[] = {
      "Foglio1!C3|n|#,##0.00;-#,##0.00|100|000\n",
      "Foglio1!D3|s|General|'Cassa'|000\n",
      "Foglio1!C4|n|#,##0.00;-#,##0.00|2469|000\n",
      "Foglio1!D4|s|General|'Banca \xC3\xA8'|000\n",
      "Foglio1!E4|n|General|1234.5|000\n",
      "Foglio1!A5|s|General|'=1+2'|000\n",
      "Foglio1!D5|s|General|'=1+2'|000\n",
      "Foglio1!A6|n|General|1284.5|000\n",
  };
  for (const char* line : results) EXPECT_NE(values.find(line), std::string::npos) << line << "\nin:\n" << values;
}

// The worksheet is written row after row: a section that comes back to
// earlier rows (here a summary at absolute rows) still writes over their
// cells, and the rows between keep theirs.
TEST_F(GraphicTest, ASectionBackOnEarlierRowsWritesOverTheirCells) {
  KOB_REQUIRE_TOOL("/usr/bin/python3");
  useLayouts({{"ritorno", kCells + "summary 2 a\n  print 0 0 \"'Fine'\"\n  print 1 1 \"prv->IMPORTO\"\nend\n"}});
  const fs::path xlsx = dir / "ritorno.xlsx";
  ASSERT_EQ(print("ritorno", "xlsx", (dir / "ritorno").string()), kDone);
  const std::string dump = dumpWorkbook(xlsx);
  const char* expected[] = {
      "Foglio1!A2|s|General|'Fine'|000\n",       // over the header's "Data"
      "Foglio1!B2|s|General|'Fattura'|000\n",    // the header's other cells stay
      "Foglio1!A3|n|General|1234.5|000\n",       // over the first row's date
      "Foglio1!B3|s|General|'Cassa'|100\n",      // and the rest of it stays
      "Foglio1!C4|n|#,##0.00;-#,##0.00;;|1234.5|000\n",
  };
  for (const char* line : expected) EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin:\n" << dump;
  EXPECT_EQ(dump.find("'Data'"), std::string::npos) << dump;
}

// A number goes to its cell as it is, yet the column after it counts its
// printed width, as on paper: PCol asked after it, and after a number
// printed without a picture.
TEST_F(GraphicTest, TheColumnAfterANumberCountsItsPrintedWidth) {
  KOB_REQUIRE_TOOL("/usr/bin/python3");
  useLayouts({{"colonne", "page 66 80 0\nskipper \".f.\"\n"
                          "detail 1 r\n  print 1 0 \"'a'\"\n"
                          "  item 0 10\n    expr \"12.5\"\n    picture \"999.99\"\n  end\n"
                          "  print 0 -1 \"ThisReport():PCol()\"\n"
                          "  print 0 -1 \"ThisReport():PCol()\"\n"
                          "  item 0 50\n    expr \"7\"\n    picture \"99\"\n  end\n"
                          "  print 0 60 \"ThisReport():PCol()\"\nend\n"}});
  ASSERT_EQ(print("colonne", "xlsx", (dir / "colonne").string()), kDone);
  const std::string dump = dumpWorkbook(dir / "colonne.xlsx");
  // 10 + " 12.50"; then 16 + 1 + "        16" (a number without a picture);
  // the absolute column is the item's own, counted once it is printed.
  const char* expected[] = {"Foglio1!B3|n|0.00;-0.00|12.5|000\n", "Foglio1!C3|n|General|16|000\n",
                            "Foglio1!D3|n|General|27|000\n", "Foglio1!F3|n|General|52|000\n"};
  for (const char* line : expected) EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin:\n" << dump;
}

TEST(XlsxFormats, NumberFormatsOfPictures) {
  const std::pair<const char*, const char*> cases[] = {
      {"@ZE 99,999,999,999.99", "#,##0.00;-#,##0.00;;"},
      {"9999", "0;-0"},
      {"", ""},
      {"999.999", "0.000;-0.000"},
      {"@E 9,999", "#,##0;-#,##0"},
  };
  for (const auto& [picture, format] : cases) EXPECT_EQ(numberFormatOf(picture), format) << picture;
}

TEST(XlsxFormats, ColumnLettersAndCellAddresses) {
  const std::pair<int, const char*> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [index, letters] : cases) EXPECT_EQ(columnLetters(index), letters) << index;
}

TEST_F(GraphicTest, CellAddrNamesCellsAroundTheLastOne) {
  useLayouts({{"indir", "page 66 80 0\nskipper \".f.\"\n"
                        "detail 1 r\n  print 1 0 \"'a'\"\n  print 0 10 \"'b'\"\n"
                        "  print 0 20 \"ThisReport():oRep:CellAddr(0, -1) + ' ' + ThisReport():oRep:CellAddr(-1, 0)\"\nend\n"}});
  ASSERT_EQ(print("indir", "xlsx", (dir / "indir").string()), kDone);
  if (::access("/usr/bin/python3", X_OK) != 0) return;
  const std::string dump = dumpWorkbook(dir / "indir.xlsx");
  // When the third value is computed the last cell written is B3, worksheet
  // row 2 counted from 0: the address keeps that count.
  EXPECT_NE(dump.find("Foglio1!C3|s|General|'A2 B1'"), std::string::npos) << dump;
}

}  // namespace
}  // namespace kob::report::test
