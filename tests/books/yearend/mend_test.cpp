// The year-end where it must not lose or half-write anything: the result
// step stops on a trial balance that fails, the rights, the non-deductible
// VAT by its flag letter, an account missing from the new chart, frozen
// months kept equal to their rows, and the checker's year-end invariants.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/books/yearend/yearend_fixture.h"

namespace kob::yearend::test {
namespace {

// The first result run writes a two-row "ZA" 000004 document on December 31. After the unbalanced
// row is added, the second run is expected to fail with a message naming the "situazione
// contabile" and to leave no "ZA" 000004 at all, so the earlier entry must not survive the stop.
TEST_F(YearEndTest, ResultRemovesTheEarlierEntryAndStopsOnAFailedTrialBalance) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  ASSERT_EQ(document("ZA", "000004", at(12, 31)).size(), 2u);
  openAll();
  // A debit of 1.00 with no matching credit is what unbalances document "P " 000009 and makes the
  // trial balance fail.
  row(at(7, 1), "P ", "P", "000009", "A", "G", "160201", 1, 0);  // an unbalanced document
  areas().closeAll();
  // The Enter presses are queued before the run starts, so the headless console can answer any box
  // the run shows.
  backend->keys({key::kEnter, key::kEnter, key::kEnter});
  common::Outcome out = adjustResult();
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("situazione contabile"), std::string::npos) << out.message;
  EXPECT_TRUE(document("ZA", "000004", at(12, 31)).empty());
}

// Each refused program must leave the 2025 journal byte for byte as it was, so any write at all
// shows up, even one that keeps the row count.
TEST_F(YearEndTest, AdjustingNeedsTheYearEndRight) {
  fixtureYear();
  const std::string before = fileBytes(folder(2025) + "/mov001.dbf");
  backend->keys({key::kEnter, key::kEnter, key::kEnter});
  EXPECT_FALSE(ok("KOB_ASSEST"));
  EXPECT_FALSE(ok("PRG243"));
  EXPECT_FALSE(ok("PRG241"));
  EXPECT_EQ(fileBytes(folder(2025) + "/mov001.dbf"), before);
}

TEST_F(YearEndTest, NonDeductibleVatMovesOnlyRowsFlaggedI) {
  openAll();
  // The last argument fills AGGANC, tying supplier 000002 to account 320101.
  party("F", "000002", "320101");
  row(at(2, 1), "A ", "A", "000001", "A", "F", "000002", 0, 244);
  vatRow(at(2, 1), "000001", "600101", 200, "22I", 44);
  row(at(2, 1), "A ", "A", "000001", "R", "G", "740106", 44, 0);
  row(at(2, 2), "A ", "A", "000002", "A", "F", "000002", 0, 122);
  vatRow(at(2, 2), "000002", "600101", 100, "22X", 22);
  row(at(2, 2), "A ", "A", "000002", "R", "G", "740106", 22, 0);
  areas().closeAll();
  common::Outcome out = Adjusting(rt, at(12, 31), answer(true)).nonDeductibleVat();
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(document("ZA", "000003", at(12, 31)),
            (std::vector<std::string>{"A G 740106 0.00 44.00", "R G 600101 44.00 0.00"}));
  expectClean(2025);
}

using FrozenOpeningTest = YearEndTest;

TEST_F(FrozenOpeningTest, JanuaryFrozenBeforeTheOpeningKeepsItsProgressives) {
  closedYear();
  openAll();
  // The code holds one letter per month. It is all N for the freeze, and afterwards only January's
  // place is set to S.
  setCode("G", "000", "NNNNNNNNNNNN");
  select("prg");
  ASSERT_TRUE(ok("CONGELA", {txt("01"), yes(false)}));
  setCode("G", "000", "SNNNNNNNNNNN");
  areas().closeAll();
  // Both opening modes run over the same frozen January. removeEntries(true) takes each opening
  // out again, so the second pass starts without one.
  for (bool items : {false, true}) {
    SCOPED_TRACE(items ? "open items" : "by balance");
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    setCode("A", "900", items ? "   0SS" : "   0SN");
    areas().closeAll();
    common::Outcome out = Opening(rt, answer(true)).run();
    ASSERT_TRUE(out.ok()) << out.message;
    expectClean(2026);
    EXPECT_TRUE(books::BookCheck::checkOpening(data(2025), data(2026)).empty());
    ASSERT_TRUE(Closing(rt, false).removeEntries(true).ok());
    expectClean(2026);
  }
}

// closedYear leaves 2026 current, so 140101 is deleted from the new chart only. Cash opens in
// credit: 10000 + 500 + 200 − 20000 = −9300, which is balanced by 910101 alone.
TEST_F(FrozenOpeningTest, AccountMissingFromTheNewChartIsReportedAndLeftOut) {
  closedYear();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
  dbf::WorkArea& p = area("pdc");
  for (p.goTop(); !p.eof(); p.skip(1))
    if (p.text("CODICE") == "140101") {
      // The record is locked before it is marked deleted and committed, and released only after
      // the commit.
      ASSERT_TRUE(p.lockRecord(p.recno(), false));
      p.setDeleted(true);
      ASSERT_TRUE(p.commit());
      p.unlock(0);
    }
  areas().closeAll();
  common::Outcome out = Opening(rt, answer(true)).run();
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_NE(out.message.find("ERRORE: conto G140101 movimentato in bilancio di chiusura ma non presente nel piano dei "
                             "conti corrente"),
            std::string::npos)
      << out.message;
  // The assets' document balances without the account.
  EXPECT_EQ(document("BA", "900050", at(1, 1)),
            (std::vector<std::string>{"A G 910101 9300.00 0.00", "R G 160201 0.00 9300.00"}));
  // Exactly one checker line is expected, the one for the account left out.
  const std::vector<std::string> lines = books::BookCheck::checkOpening(data(2025), data(2026));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("G140101"), std::string::npos);
}

TEST_F(FrozenOpeningTest, CheckerFindsABalanceLeftAfterTheClosing) {
  closedYear();
  // closedYear left 2026 current, so 2025 is entered again before its rows are changed. The 3.00
  // rows below leave 160201 and 600101 unbalanced after the closing.
  enter(2025);
  openAll();
  row(at(12, 31), "P ", "P", "000099", "A", "G", "160201", 3, 0);
  row(at(12, 31), "P ", "P", "000099", "R", "G", "600101", 0, 3);
  areas().closeAll();
  std::vector<std::string> found = books::BookCheck::check(data(2025), 2025);
  EXPECT_NE(std::find_if(found.begin(), found.end(),
                         [](const std::string& l) { return l.find("Chiusura: il conto G160201") != std::string::npos; }),
            found.end());
}

}  // namespace
}  // namespace kob::yearend::test
