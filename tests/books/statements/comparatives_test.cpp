// The comparative balance sheets over the year folders of one company: the
// previous year beside the current one, and the last five years with one
// year missing and one whose trial balance covers half of it; each year's
// trial balance written as it stands in its own folder.
#include "books/statements/comparatives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/books/statements/statements_fixture.h"

namespace kob::statements::test {
namespace {

namespace fs = std::filesystem;

struct Excess {
  const char* code;
  double debit, credit;
};

class ComparativesTest : public StatementsTest {
 protected:
  // The trial balance of year `y` in its folder, stamped from..to; the
  // current year's folder gets the chart too.
  void yearBalance(int y, const std::vector<Excess>& rows, const char* from = "0101", const char* to = "1231") {
    areas().closeAll();
    const fs::path folder = fs::path(dir) / "dati" / std::to_string(y) / "az.001";
    fs::create_directories(folder);
    rt.settings().defaultPath = folder.string();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc\xA7*prs")}));
    if (y == kYear) writeChart();
    appendAsIs("prs", {{"DARE", num(std::atof((std::to_string(y) + from).c_str()))},
                       {"AVERE", num(std::atof((std::to_string(y) + to).c_str()))}});
    for (const Excess& e : rows)
      appendAsIs("prs", {{"CONTIP", txt("G")}, {"CODICE", txt(e.code)}, {"EDARE", num(e.debit)},
                         {"EAVERE", num(e.credit)}});
    areas().closeAll();
  }
  void toCurrentYear() { rt.settings().defaultPath = (fs::path(dir) / "dati" / std::to_string(kYear) / "az.001").string(); }
  std::vector<std::string> printed(const char* entry) {
    chooseTextFile();
    call(entry);
    return shownTexts();
  }
};

TEST_F(ComparativesTest, WithThePreviousYear) {
  yearBalance(kYear - 1, {{"100101", 80, 0}, {"160201", 0, 80}, {"300101", 10, 0}, {"400101", 0, 10}});
  yearBalance(kYear, {{"100101", 100, 0}, {"100104", 20, 0}, {"160201", 0, 120}});
  toCurrentYear();
  const std::vector<std::string> t = printed("PRG23131");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("Stato Patrimoniale"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("ATTIVO PREC."), std::string::npos) << t[0];
  // current 100, previous 80: DIFF 20.
  EXPECT_EQ(squeezed(lineWith(t[0], "CASSA ")), "01 CASSA 100,00 80,00 20,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "BANCA")), "04 BANCA 20,00 20,00") << t[0];
  // The income statement holds only last year's accounts.
  EXPECT_NE(t[1].find("COSTI PREC."), std::string::npos) << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "01   MERCI")), "01 MERCI 10,00 -10,00") << t[1];
}

TEST_F(ComparativesTest, WithoutThePreviousYearItSaysSo) {
  yearBalance(kYear, {{"100101", 100, 0}, {"160201", 0, 100}});
  toCurrentYear();
  backend->key(key::kEnter);
  call("PRG23131");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sawText("Non trovati progressivi anno precedente"));
}

// 2024 is missing, 2023 covers January to June: both said, 2024's columns
// blank, 2023's figures printed.
TEST_F(ComparativesTest, FiveYearsWithOneMissingAndOnePartial) {
  yearBalance(kYear - 4, {{"100101", 40, 0}, {"160201", 0, 40}});
  yearBalance(kYear - 3, {{"100101", 50, 0}, {"160201", 0, 50}}, "0101", "0630");
  yearBalance(kYear - 1, {{"100101", 90, 0}, {"160201", 0, 90}});
  yearBalance(kYear, {{"100101", 100, 0}, {"160201", 0, 100}});
  toCurrentYear();
  backend->key(key::kEnter);  // the missing year
  backend->key(key::kEnter);  // the partial year
  const std::vector<std::string> t = printed("PRG23132");
  EXPECT_TRUE(sawText("Non trovati progressivi esercizio 2024"));
  EXPECT_TRUE(sawText("La situazione contabile dell'esercizio 2023"));
  ASSERT_EQ(t.size(), 1u);  // no income statement account in any year
  EXPECT_NE(t[0].find("ATTIVO 2026"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("PASSIVO 2022"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CASSA ")), "01 CASSA | 100,00 | 90,00 | | 50,00 | 40,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Totali a pareggio")),
            "Totali a pareggio: | 100,00 100,00 | 90,00 90,00 | | 50,00 50,00 | 40,00 40,00")
      << t[0];
}

TEST(Comparatives, SideBySideAndWholeYears) {
  const std::vector<ExcessRecord> merged =
      sideBySide({{{"100101", "", 5, 0}, {"160201", "", 0, 5}}, {}, {{"100101", "A", 0, 3}, {"100101", "", 2, 0}}});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].code + "|" + merged[0].sub, "100101|");
  EXPECT_EQ(merged[0].debit, (std::vector<int64_t>{5, 0, 2}));
  EXPECT_EQ(merged[1].sub, "A");
  EXPECT_EQ(merged[1].credit, (std::vector<int64_t>{0, 0, 3}));
  EXPECT_TRUE(wholeYear({Date::fromYmd(2025, 1, 1), Date::fromYmd(2025, 12, 31)}));
  EXPECT_FALSE(wholeYear({Date::fromYmd(2025, 1, 1), Date::fromYmd(2025, 6, 30)}));
  EXPECT_FALSE(wholeYear({Date::fromYmd(2025, 2, 1), Date::fromYmd(2025, 12, 31)}));
}

}  // namespace
}  // namespace kob::statements::test
