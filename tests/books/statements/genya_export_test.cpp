// The balance export for the Genya package: the XLSX file read back with
// openpyxl (columns, nature, side, absolute balance, mapping, name), the
// pilot company's mapping taken only where the names agree, the result
// accounts and zero balances left out, and the pick list of the chart.
#include "books/statements/genya_export.h"

#include <gtest/gtest.h>

#include "books/common/data_paths.h"
#include "books/company/company_functions.h"
#include "books/company/pilot/pilot_source.h"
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
  // the purchases under another name.
  void writePilot() {
    const std::string folder = common::DataPaths(rt).build("2026", "pilota.999");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(data::getAreaAlias(rt, "pdc", "pil", folder, "pdc999", true, false));
    for (const auto& [code, name, mapping] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"140101", "CLIENTI ITALIA", "A02001"},
             {"400101", "VENDITE MERCI", "R01001"},
             {"300101", "ACQUISTO MERCI", "C01001"}})
      appendAsIs("pil", {{"CODICE", txt(code)}, {"DENOMI", txt(name)}, {"TIPO", txt("1")}, {"RICLAS", txt(mapping)}});
    areas().closeAll();
  }
  std::string cell(const kob::testing::XlsxRow& r, size_t i) {
    if (i >= r.size()) return "-";
    return r[i].type == 'n' ? Cents::of(r[i].number).plain() : r[i].type == '-' ? std::string("-") : trimmed(r[i].text);
  }
};

TEST_F(GenyaExportTest, TheWorkbookHoldsTheAccountsWithABalance) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  backend->key(key::kEnter);  // export although 300101 and others are unmapped
  backend->pause(1000);        // the print polls the keyboard
  backend->key(key::kEnter);  // done
  call("EXPGENYA");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("/Genya__001_2026_"), std::string::npos) << opened[0];
  std::string error;
  const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, opened[0], error);
  ASSERT_TRUE(error.empty()) << error;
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
  EXPECT_EQ(got, (std::vector<std::string>{"100101|A|D|1500.00|A01001|CASSA", "140101|A|D|1220.40|A02001|CLIENTI ITALIA",
                                          "160201|P|A|1000.00|-|CAPITALE SOCIALE", "300101|C|D|400.00|-|MERCI",
                                          "400101|R|A|2000.00|R01001|VENDITE MERCI"}));
  EXPECT_TRUE(screenShowed("300101 MERCI"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
  EXPECT_EQ(trimmed(chartField(area("pdc"), "140101", "RICLAS")), "A02001");
  EXPECT_EQ(trimmed(chartField(area("pdc"), "300101", "RICLAS")), "");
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
