// The reclassification schemes of the demo company over its trial balance
// of the year: total assets equal liabilities and equity with the year's
// result, the rounding row taking no more than the rounding of the rows
// (and what the trial balance holds outside the chart), and the result in
// the balance sheet is the one of the income statement, whose rows with its
// rounding row sum up to it, in "CEE" and in "XBR".
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>

#include "books/statements/scheme_eval.h"
#include "tests/books/statements/demo_company_fixture.h"

namespace kob::statements::test {
namespace {

using SchemesDemoTest = DemoCompanyTest;

TEST_F(SchemesDemoTest, TheSchemesSquareWithTheTrialBalance) {
  std::string problem;
  ASSERT_TRUE(openDemo(problem)) << problem;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
  ASSERT_TRUE(build(Date::fromYmd(2025, 1, 1), Date::fromYmd(2025, 12, 31), "N"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl\xA7*prr")}));
  // Every general row of the trial balance has its account of the chart:
  // the schemes place it all, and the rounding row takes only rounding.
  Cents unplaced;
  dbf::WorkArea& prs = area("prs");
  for (prs.goTop(); !prs.eof(); prs.skip(1))
    if (prs.text("CONTIP") == "G" && trimmed(prs.text("CODICE")).empty())
      unplaced += Cents::of(prs.number("EDARE")) - Cents::of(prs.number("EAVERE"));
  EXPECT_EQ(unplaced, Cents()) << unplaced.plain();
  for (const auto& [type, scale] : std::vector<std::pair<std::string, int>>{{"CEE", 1}, {"XBR", 10}}) {
    const SchemeRun run = evaluateScheme(rt, type, "");
    ASSERT_TRUE(run.found) << type;
    EXPECT_TRUE(run.ok()) << run.message;
    EXPECT_TRUE(run.alerts.empty()) << run.alerts.front();
    auto row = [&](int n) {
      const std::string r = std::to_string(n * scale);
      const auto it = run.values.find(std::string(5 - r.size(), '0') + r);
      return it == run.values.end() ? -1.0e9 : it->second;
    };
    EXPECT_NE(row(385), 0.0) << type;
    EXPECT_EQ(row(385), row(570)) << type;
    EXPECT_LE(std::abs(row(442)), 2.0) << type;  // rows in whole euros
    // The year's result, rounded once, in both statements; the income
    // statement's rows, each rounded to the euro, with its rounding row
    // sum up to it.
    EXPECT_EQ(Cents::of(row(540)), Cents::of(row(770))) << type;
    Cents income = -Cents::of(row(765));
    for (int r = 610; r <= 760; r += 10) income -= Cents::of(row(r));
    EXPECT_EQ(income, Cents::of(row(770))) << type;
    EXPECT_LE(std::abs(row(765)), 8.0) << type;  // half a euro for each of the 16 rows
  }
  areas().closeAll();
}

}  // namespace
}  // namespace kob::statements::test
