// The previous year's values of a scheme being edited: the previous year's
// folder found by its year folder only (a data root whose own name holds
// the year is left as it is), the rows matched by number, "XBR" from the
// previous year's "CEE" rows, the lire of 2002, and the message when the
// previous year has no scheme table.
#include "books/statements/previous_scheme.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/books/statements/statements_fixture.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"

namespace kob::statements::test {
namespace {

namespace fs = std::filesystem;

TEST(PreviousScheme, RowsMatchedByNumber) {
  const std::map<std::string, double> rows = {{"CEE00010", 5}, {"CEE00385", 1200}, {"TST00010", 7}};
  EXPECT_EQ(previousValue(rows, "TST", "00010", 2025), 7);
  EXPECT_FALSE(previousValue(rows, "TST", "00020", 2025));
  EXPECT_EQ(previousValue(rows, "XBR", "03850", 2025), 1200);  // no "XBR" last year: "CEE" row 385
  EXPECT_EQ(previousValue(rows, "XBR", "00100", 2025), 5);
  EXPECT_FALSE(previousValue({{"XBR03850", 3}}, "XBR", "00100", 2025));
  EXPECT_EQ(previousValue(rows, "CEE", "00385", 2002), 1);  // 1,200 lire: one euro
  EXPECT_EQ(previousValue({{"CEE00001", 1936270}}, "CEE", "00001", 2002), 1000);
}

class PreviousSchemeTest : public StatementsTest {
 protected:
  void SetUp() override {}
  // The company's folder of a year under a data root named after this year.
  std::string folderOf(int y) { return dir + "/dati2026/" + std::to_string(y) + "/az.001"; }
  void scheme(int y, const std::vector<std::tuple<const char*, const char*, double>>& rows) {
    areas().closeAll();
    fs::create_directories(folderOf(y));
    rt.settings().defaultPath = folderOf(y);
    ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
    for (const auto& [type, row, value] : rows)
      appendAsIs("rcl", {{"TIPO", txt(type)}, {"RIGA", txt(row)}, {"VALAC", num(value)}});
    areas().closeAll();
  }
  // The editing copy of the current year with the given rows.
  void editingCopy(const std::vector<const char*>& rows) {
    rt.settings().defaultPath = folderOf(2026);
    ASSERT_TRUE(data::getAreaAlias(rt, "rcl", "prcl", "", data::tempName(rt, "_tmp_prcl"), true, false));
    for (const char* row : rows) appendAsIs("prcl", {{"TIPO", txt("TST")}, {"RIGA", txt(row)}});
  }
  std::vector<double> previous() {
    std::vector<double> out;
    dbf::WorkArea& p = area("prcl");
    for (p.goTop(); !p.eof(); p.skip(1)) out.push_back(p.number("VALAP1"));
    return out;
  }
};

TEST_F(PreviousSchemeTest, TheYearChangesInTheYearFolderOnly) {
  scheme(2025, {{"TST", "00010", 11}, {"TST", "00030", 33}});
  scheme(2026, {});
  editingCopy({"00010", "00020", "00030"});
  const common::Outcome out = takePreviousYear(rt, "TST");
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(previous(), (std::vector<double>{11, 0, 33}));
  EXPECT_FALSE(fs::exists(dir + "/dati2025"));
}

TEST_F(PreviousSchemeTest, WithoutThePreviousSchemeItSaysSo) {
  fs::create_directories(folderOf(2025));
  scheme(2026, {});
  editingCopy({"00010"});
  const common::Outcome out = takePreviousYear(rt, "TST");
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("anno precedente non trovato"), std::string::npos);
}

// TABPREC from a line other than the first is refused.
TEST_F(PreviousSchemeTest, OnlyFromTheFirstLine) {
  scheme(2025, {{"TST", "00010", 11}});
  scheme(2026, {});
  editingCopy({"00010", "00020"});
  PrivateScope scope(rt);
  scope.declare("TIPRCL", txt("TST"));
  area("prcl").goBottom();
  backend->key(key::kEnter);
  EXPECT_FALSE(call("TABPREC").asLogical());
  EXPECT_TRUE(sawText("occorre posizionarsi sulla prima riga"));
  area("prcl").goTop();
  EXPECT_FALSE(call("TABPREC").asLogical());  // the grid stays open, drawn again
  EXPECT_EQ(previous(), (std::vector<double>{11, 0}));
}

// Shift+F4 on the first line of the scheme grid: the previous year's values
// shown in the grid, which stays open, and saved with F10.
TEST_F(PreviousSchemeTest, TheGridTakesThePreviousYearAndStaysOpen) {
  for (const char* form : {"preprcl", "prprcl"})
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  scheme(2025, {{"TST", "00010", 11}, {"TST", "00030", 33}});
  scheme(2026, {});
  rt.settings().defaultPath = folderOf(2026);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  for (const char* row : {"00010", "00030"})
    appendAsIs("rcl", {{"TIPO", txt("TST")}, {"RIGA", txt(row)}, {"DESCR", txt(std::string("RIGA ") + row)}});
  areas().closeAll();
  backend->text("TST");
  backend->keys({key::kF10, -13, key::kF10});
  call("PRG2321");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("33,00"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("rcl")}));
  std::vector<double> values;
  dbf::WorkArea& r = area("rcl");
  for (r.goTop(); !r.eof(); r.skip(1)) values.push_back(r.number("VALAP1"));
  EXPECT_EQ(values, (std::vector<double>{11, 33}));
  areas().closeAll();
}

}  // namespace
}  // namespace kob::statements::test
