// The balance export for the Genya package: the XLSX file read back with
// openpyxl (columns, nature, side, absolute balance, mapping, name, totals
// equal to the trial balance's), the pilot company's mapping taken only
// where the names agree, the other accounts mapped in the grid as a person
// does (F10 on the line typed, a line saved by moving off it, Esc half-way
// writing nothing), the result accounts and zero balances left out, and
// the pick list of the chart.
#include "books/statements/genya_export.h"

#include <gtest/gtest.h>

#include "books/common/data_paths.h"
#include "books/company/company_functions.h"
#include "books/company/pilot/pilot_source.h"
#include "books/masterdata/masterdata_module.h"
#include "tests/books/statements/statements_fixture.h"
#include "books/statements/sheet_source.h"
#include "tests/support/outside_tools.h"
#include "tests/support/xlsx_sheet.h"
#include "vorlan/data/table_open.h"

namespace kob::statements::test {
namespace {

class GenyaExportTest : public StatementsTest {
 protected:
  GenyaExportTest() {
    company::registerCompanyPathFunctions(rt);
    masterdata::registerMasterData(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("exgenya"));
    container = data::test::tablesContainer({"exgenya"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  void SetUp() override {
    StatementsTest::SetUp();
    chartAccount("99    ", "RISULTATO", "2", "");
    chartAccount("990101", "PERDITA D'ESERCIZIO", "2", "");
    chartAccount("990102", "UTILE D'ESERCIZIO", "2", "");
    chartAccount("990103", "RISULTATO D'ESERCIZIO", "2", "");
    for (const auto& [key, account] : std::vector<std::pair<const char*, const char*>>{
             {"027", "990101"}, {"028", "990102"}, {"029", "990103"}})
      setAutomatic(key, account);
    setMapping("pdc", "100101", "A01001");
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("*prs")}));
    appendAsIs("prs", {{"DARE", num(20260101)}, {"AVERE", num(20261231)}});
    for (const auto& [code, debit, credit] : std::vector<std::tuple<const char*, double, double>>{
             {"100101", 1500, 0},   {"140101", 1220.40, 0}, {"160201", 0, 1000}, {"170101", 220, 220},
             {"300101", 400, 0},    {"400101", 0, 2000},    {"990102", 0, 120},  {"990103", 120, 0}})
      appendAsIs("prs", {{"CONTIP", txt("G")}, {"CODICE", txt(code)}, {"EDARE", num(debit)}, {"EAVERE", num(credit)}});
    areas().closeAll();
    writePilot();
    std::filesystem::create_directories(common::DataPaths(rt).common());
    ASSERT_TRUE(ok("NETAPRFILE", {txt("gpd")}));
    std::string problem;
    const company::PilotRows chart = company::PilotSource::parse(
        readText(KOB_SOURCE_DIR "/resources/statements/genya.csv"), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    for (size_t r = 0; r < chart.rows.size(); ++r)
      appendAsIs("gpd", {{"CODICE", txt(chart.value(r, "CODICE"))}, {"DENOMI", txt(chart.value(r, "DENOMI"))}});
    areas().closeAll();
  }
  // The automatic account `key` of the code table set to a chart account.
  void setAutomatic(const std::string& key, const char* account) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    if (!t.seek(txt("U" + key), false, false) || !t.found()) {
      ASSERT_TRUE(t.append(false));
      t.put(t.fieldPos("TIPO") - 1, txt("U"));
      t.put(t.fieldPos("CODICE") - 1, txt(key));
    } else {
      ASSERT_TRUE(t.lockRecord(t.recno(), false));
    }
    t.put(t.fieldPos("DESCR") - 1, txt("G"));
    t.put(t.fieldPos("FILLER") - 1, txt(account));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }
  void setMapping(const char* alias, const char* code, const char* mapping) {
    dbf::WorkArea& p = area(alias);
    p.setOrder(1);
    ASSERT_TRUE(p.seek(txt(code), false, false) && p.found()) << code;
    ASSERT_TRUE(p.lockRecord(p.recno(), false));
    p.put(p.fieldPos("RICLAS") - 1, txt(mapping));
    ASSERT_TRUE(p.commit());
    p.unlock(0);
  }
  // The pilot's chart: clients and revenues mapped under the same names,
  // the purchases under another name, the share capital under the same
  // name without a mapping.
  void writePilot() {
    const std::string folder = common::DataPaths(rt).build("2026", "pilota.999");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(data::getAreaAlias(rt, "pdc", "pil", folder, "pdc999", true, false));
    for (const auto& [code, name, mapping] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"140101", "CLIENTI ITALIA", "A02001"},
             {"400101", "VENDITE MERCI", "R01001"},
             {"300101", "ACQUISTO MERCI", "C09001"},
             {"160201", "CAPITALE SOCIALE", ""}})
      appendAsIs("pil", {{"CODICE", txt(code)}, {"DENOMI", txt(name)}, {"TIPO", txt("1")}, {"RICLAS", txt(mapping)}});
    areas().closeAll();
  }
  std::string cell(const kob::testing::XlsxRow& r, size_t i) {
    if (i >= r.size()) return "-";
    return r[i].type == 'n' ? Cents::of(r[i].number).plain() : r[i].type == '-' ? std::string("-") : trimmed(r[i].text);
  }

  // The export driven by `keys` in the grid; the workbook's lines as
  // "code|nature|side|balance|mapping|name", checked for its heading.
  std::vector<std::string> exported(const std::vector<int>& keys) {
    for (int k : keys) backend->key(k);
    backend->pause(1000);       // the print polls the keyboard
    backend->key(key::kEnter);  // done
    try {
      call("EXPGENYA");
    } catch (const InputExhausted& e) {
      ADD_FAILURE() << "input ran out:\n" << e.screenDump();
    }
    EXPECT_EQ(backend->scriptLeft(), 0u);
    if (opened.size() != 1u) {
      ADD_FAILURE() << "files shown: " << opened.size();
      return {};
    }
    EXPECT_NE(opened[0].find("/Genya__001_2026_"), std::string::npos) << opened[0];
    std::string error;
    const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python_, opened[0], error);
    EXPECT_TRUE(error.empty()) << error;
    std::vector<std::string> got;
    bool headed = false;
    for (const kob::testing::XlsxRow& r : rows) {
      if (cell(r, 0) == "CODICE")
        headed = cell(r, 1) == "NATURA" && cell(r, 2) == "SEGNO (D/A)" && cell(r, 3) == "SALDO PERIODO" &&
                 cell(r, 4) == "CONTO PILOTA" && cell(r, 5) == "DESCRIZIONE";
      else if (r.size() >= 4 && r[3].type == 'n')
        got.push_back(cell(r, 0) + "|" + cell(r, 1) + "|" + cell(r, 2) + "|" + cell(r, 3) + "|" + cell(r, 4) + "|" +
                      cell(r, 5));
    }
    EXPECT_TRUE(headed);
    return got;
  }
  std::string mapping(const char* alias, const char* code) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    if (std::string(alias) == "pil") {
      EXPECT_TRUE(data::getAreaAlias(rt, "pdc", "pil", common::DataPaths(rt).build("2026", "pilota.999"), "pdc999",
                                     false, false));
    }
    const std::string m = trimmed(chartField(area(alias), code, "RICLAS"));
    areas().closeAll();
    return m;
  }
  // The side's total of the trial balance over the accounts the export
  // keeps (the result accounts left out), and of the workbook's lines.
  Cents trialTotal(bool debit) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("prs")}));
    Cents total;
    for (const ExcessRecord& r : excessRecords(area("prs"))) {
      const int64_t excess = r.debit[0] - r.credit[0];
      if (trimmed(r.code) != "990102" && trimmed(r.code) != "990103" && (excess > 0) == debit)
        total += Cents::whole(excess < 0 ? -excess : excess);
    }
    areas().closeAll();
    return total;
  }
  static Cents workbookTotal(const std::vector<std::string>& lines, const char* side) {
    Cents total;
    for (const std::string& l : lines) {
      std::vector<std::string> f;
      std::stringstream in(l);
      for (std::string part; std::getline(in, part, '|');) f.push_back(part);
      if (f.size() == 6 && f[2] == side) total += Cents::ofFieldText(f[3]).value_or(Cents());
    }
    return total;
  }
  static std::vector<int> typed(const std::string& text) {
    std::vector<int> out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
  }
  void requirePython() { python_ = kob::testing::findPythonWith("openpyxl"); }
  std::string python_;
};

// The grid offers 160201, 300101 (named otherwise in the pilot's chart),
// 990102 and 990103; the second line is typed and saved by moving up off
// it, the first typed and saved with F10 on it.
TEST_F(GenyaExportTest, TheGridMapsTheAccountsAndTheWorkbookUsesTheMap) {
  requirePython();
  KOB_REQUIRE_OUTSIDE(!python_.empty(), "python3 con openpyxl mancante");
  std::vector<int> keys = {key::kDown};
  for (int k : typed("C01001")) keys.push_back(k);
  keys.push_back(key::kUp);
  for (int k : typed("P01001")) keys.push_back(k);
  keys.push_back(key::kF10);
  const std::vector<std::string> got = exported(keys);
  EXPECT_EQ(got, (std::vector<std::string>{"100101|A|D|1500.00|A01001|CASSA", "140101|A|D|1220.40|A02001|CLIENTI ITALIA",
                                          "160201|P|A|1000.00|P01001|CAPITALE SOCIALE",
                                          "300101|C|D|400.00|C01001|MERCI",
                                          "400101|R|A|2000.00|R01001|VENDITE MERCI"}));
  EXPECT_EQ(workbookTotal(got, "D"), trialTotal(true));
  EXPECT_EQ(workbookTotal(got, "A"), trialTotal(false));
  EXPECT_EQ(workbookTotal(got, "D").plain(), "3120.40");
  EXPECT_TRUE(screenShowed("300101 MERCI"));
  EXPECT_TRUE(screenShowed("C01001          ACQUISTI DI MERCI"));
  EXPECT_EQ(mapping("pdc", "140101"), "A02001");
  EXPECT_EQ(mapping("pdc", "160201"), "P01001");
  EXPECT_EQ(mapping("pdc", "300101"), "C01001");
  EXPECT_EQ(mapping("pil", "160201"), "P01001");  // same name, no mapping of its own
  EXPECT_EQ(mapping("pil", "300101"), "C09001");  // another name: left alone
  expectSoundBooks();
}

// A code not in the Genya chart is refused and the line keeps the cursor.
TEST_F(GenyaExportTest, ACodeOutsideTheChartIsRefused) {
  requirePython();
  KOB_REQUIRE_OUTSIDE(!python_.empty(), "python3 con openpyxl mancante");
  std::vector<int> keys = typed("X99999");
  keys.push_back(key::kF10);
  keys.push_back(key::kEsc);  // closes the refusal
  for (int k : typed("P01001")) keys.push_back(k);
  keys.push_back(key::kF10);
  const std::vector<std::string> got = exported(keys);
  EXPECT_EQ(mapping("pdc", "160201"), "P01001");
  EXPECT_EQ(mapping("pdc", "300101"), "");
  EXPECT_EQ(got.size(), 5u);
  EXPECT_TRUE(screenShowed("Valore errato o non ammesso"));
  EXPECT_FALSE(screenShowed("Confermi l'abbandono"));
}

// F2 on the mapping field lists the Genya chart from the typed code; the
// line chosen goes into the field and is saved with F10.
TEST_F(GenyaExportTest, F2PicksTheGenyaAccount) {
  requirePython();
  KOB_REQUIRE_OUTSIDE(!python_.empty(), "python3 con openpyxl mancante");
  std::vector<int> keys = typed("P");
  keys.push_back(key::kF2);
  keys.push_back(key::kEnter);  // the first account from "P": P01001
  keys.push_back(key::kF10);
  const std::vector<std::string> got = exported(keys);
  EXPECT_TRUE(screenShowed("Selezione conto Genya"));
  EXPECT_EQ(mapping("pdc", "160201"), "P01001");
  EXPECT_NE(std::find(got.begin(), got.end(), "160201|P|A|1000.00|P01001|CAPITALE SOCIALE"), got.end());
}

TEST_F(GenyaExportTest, EscHalfWayWritesNoMappingAndExportsNothing) {
  for (int k : typed("P01001")) backend->key(k);
  backend->key(key::kDown);
  for (int k : typed("C01001")) backend->key(k);
  backend->key(key::kEsc);
  backend->pause(500);
  backend->text("S");
  call("EXPGENYA");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(screenShowed("Confermi l'abbandono senza registrazione?"));
  EXPECT_EQ(mapping("pdc", "140101"), "A02001");  // the pilot's, taken before the grid
  EXPECT_EQ(mapping("pdc", "160201"), "");
  EXPECT_EQ(mapping("pdc", "300101"), "");
  EXPECT_EQ(mapping("pil", "160201"), "");
  EXPECT_EQ(areas().find("pdg"), nullptr);
  expectSoundBooks();
}

TEST_F(GenyaExportTest, WithoutThePilotNothingIsExported) {
  std::filesystem::remove_all(common::DataPaths(rt).build("2026", "pilota.999"));
  backend->key(key::kEnter);
  call("EXPGENYA");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(screenShowed("Non trovata azienda pilota nell'esercizio 2026"));
}

TEST(GenyaRows, NatureAndPickLines) {
  for (const auto& [type, nature] : std::vector<std::pair<std::string, std::string>>{
           {"1", "A"}, {"5", "A"}, {"2", "P"}, {"6", "P"}, {"3", "C"}, {"4", "R"}, {"", "R"}})
    EXPECT_EQ(genyaNature(type), nature) << type;
  const std::vector<std::pair<std::string, std::string>> chart = {{"A01001", "Cassa"}, {"C01001", "ACQUISTI DI MERCI"}};
  EXPECT_EQ(genyaPickLines(chart, "merci"), std::vector<std::string>{"C01001 ACQUISTI DI MERCI"});
  EXPECT_EQ(genyaPickLines(chart, "").size(), 2u);
}

}  // namespace
}  // namespace kob::statements::test
