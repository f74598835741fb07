// The multi-company balance sheet from its menu entry: the companies of the
// group kept in "A990", each company's trial balance built from its own
// journal, one line per code and name, the blank columns, a company whose
// user table does not hold the user left out and named, and the code
// check of the form.
#include "books/statements/multi_company.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/books/statements/statements_fixture.h"

namespace kob::statements::test {
namespace {

class MultiCompanyTest : public StatementsTest {
 protected:
  void SetUp() override {}
  // A company folder of 2026: its user "000" when `user`, a chart with the
  // cash account named `cash`, and one payment of `amount` into it.
  void company(const std::string& folder, const char* code, bool user, const char* cash, double amount,
               const char* group = "") {
    const std::string path = dir + "/dati/2026/" + folder;
    std::filesystem::create_directories(path);
    rt.service<Variables>().setPublic("CODAZ", txt(code));
    rt.settings().defaultPath = path;
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7pdc\xA7mov\xA7" "ana")}));
    if (user) appendAsIs("tabe", {{"TIPO", txt("$")}, {"CODICE", txt("000")}, {"DESCR", txt("MARIO")}});
    if (*group) appendAsIs("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("990")}, {"DESCR", txt(group)}});
    for (const auto& [c, name, type] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"10    ", "DISPONIBILITA", "1"}, {"1001  ", "CASSA E BANCHE", "1"}, {"100101", cash, "1"},
             {"16    ", "PATRIMONIO", "2"},    {"1602  ", "CAPITALE", "2"},       {"160201", "CAPITALE SOCIALE", "2"}})
      chartAccount(c, name, type, "");
    TrialBalanceTest::entry(day(3, 1), "P ", "100101", "160201", amount);
    areas().closeAll();
  }
  void companies() {
    company("alfa.001", "001", true, "CASSA", 100, "001   003004   ");
    company("beta.002", "002", true, "CASSA", 7);
    company("gamma.003", "003", true, "CASSA CENTRALE", 30);
    company("delta.004", "004", false, "CASSA", 999);
    rt.service<Variables>().setPublic("CODAZ", txt("001"));
    rt.settings().defaultPath = dir + "/dati/2026/alfa.001";
  }
};

TEST_F(MultiCompanyTest, CompaniesOneAndThreeSideBySide) {
  companies();
  backend->key(key::kF10);    // the group as kept: 001, 003 and 004
  backend->key(key::kEnter);  // delta.004 left out
  chooseTextFile();
  call("BCOMPAZ");
  EXPECT_TRUE(sawText("delta.004"));
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 1u);  // no income statement account
  EXPECT_NE(t[0].find("Stato Patrimoniale multiaziendale Analitico"), std::string::npos) << t[0];
  // The heading: alfa.001, two blank columns around gamma.003, the consolidated one.
  const std::string heading = lineWith(t[0], "CONSOLIDATO");
  EXPECT_EQ(heading.find("alfa.001"), 27u + 12) << t[0];
  EXPECT_EQ(heading.find("gamma.003"), 27u + 64 + 11) << t[0];
  EXPECT_EQ(heading.find("delta"), std::string::npos) << t[0];
  // One code with two names: two lines, each in its company's column.
  EXPECT_EQ(squeezed(lineWith(t[0], "01   CASSA  ")), "01 CASSA | 100,00 | | | | | 100,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CASSA CENTRALE")), "01 CASSA CENTRALE | | | 30,00 | | | 30,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CAPITALE SOCIALE")), "01 CAPITALE SOCIALE | 100,00 | | 30,00 | | | 130,00")
      << t[0];
  EXPECT_EQ(t[0].find("999,00"), std::string::npos) << t[0];
  // The current company is back.
  EXPECT_EQ(rt.settings().defaultPath, dir + "/dati/2026/alfa.001");
  EXPECT_EQ(rt.service<Variables>().text("CODAZ"), "001");
}

TEST_F(MultiCompanyTest, TheRecordsOfEachReadableCompany) {
  companies();
  const MultiCompany m = multiCompanyRecords(rt, {"1", "2", "", "4", "7"}, day(1, 1), day(12, 31));
  ASSERT_TRUE(m.ok()) << m.message;
  EXPECT_EQ(m.skipped, (std::vector<std::string>{"delta.004"}));
  EXPECT_EQ(m.unknown, (std::vector<std::string>{"007"}));
  ASSERT_EQ(m.records.size(), 2u);
  EXPECT_EQ(m.records[0].debit, (std::vector<int64_t>{10000, 700, 0, 0, 0}));
  EXPECT_EQ(m.records[1].credit, (std::vector<int64_t>{10000, 700, 0, 0, 0}));
  EXPECT_EQ(m.heading.size(), 32u * 6);
  EXPECT_EQ(centred("ab", 6), "  ab  ");
}

// The code check of the form: padded, refused twice, its folder beside it.
TEST_F(MultiCompanyTest, TheCodeCheckOfTheForm) {
  companies();
  PrivateScope scope(rt);
  for (int n = 1; n <= 5; ++n) {
    scope.declare("cAz" + std::to_string(n), txt(n == 1 ? "001" : ""));
    scope.declare("cCart" + std::to_string(n), txt("x"));
  }
  Variables& v = rt.service<Variables>();
  v.assign("cAz2", txt("3"));
  EXPECT_TRUE(call("CTRLCODAZ", {num(2)}).asLogical());
  EXPECT_EQ(v.text("cAz2"), "003");
  EXPECT_EQ(v.text("cCart2"), "gamma.003");
  v.assign("cAz3", txt("1"));
  backend->key(key::kEnter);
  EXPECT_FALSE(call("CTRLCODAZ", {num(3)}).asLogical());
  v.assign("cAz4", txt(""));
  EXPECT_TRUE(call("CTRLCODAZ", {num(4)}).asLogical());
  EXPECT_EQ(v.text("cCart4"), "");
  v.assign("cAz5", txt("9"));
  backend->key(key::kEnter);
  EXPECT_FALSE(call("CTRLCODAZ", {num(5)}).asLogical());
  EXPECT_TRUE(sawText("Azienda 9 non trovata"));
}

}  // namespace
}  // namespace kob::statements::test
