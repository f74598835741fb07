// The year-end on one fixture year: the result entry, the closing and its
// refusals, the deletion of the closing, and the opening of the next year
// by balance and with open items carried forward.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "books/journal/journal_gateway.h"
#include "tests/books/yearend/yearend_fixture.h"

namespace kob::yearend::test {
namespace {

const std::vector<std::string> kIncome{"3", "4"};

// Per account of the chart type in `types` the sum of `sums`.
int64_t byChartType(const books::BookData& d, const std::map<std::string, int64_t>& sums, const std::string& types) {
  // Keys are a letter followed by the code; only keys starting with 'G' are looked up in the
  // chart, and the rest, such as the 'C' and 'F' party keys the tests add up on their own, are
  // skipped.
  int64_t total = 0;
  for (const auto& [account, cents] : sums) {
    if (account[0] != 'G') continue;
    // The chart is keyed by the code without its leading letter and with trailing blanks cut off,
    // so the key "G200303" is looked up as "200303".
    auto t = d.chartTypes.find(std::string(trimRight(account.substr(1))));
    // `types` is a set of characters: "12" takes accounts of chart type '1' or '2'. An account
    // missing from the chart adds nothing.
    if (t != d.chartTypes.end() && types.find(t->second) != std::string::npos) total += cents;
  }
  return total;
}

TEST_F(YearEndTest, ResultEntryNetsBothHalves) {
  fixtureYear();
  // The result entry is written as document ZA 000004 dated 31/12. The message gives the amount
  // with Italian separators, 19.400,00.
  const common::Outcome out = adjustResult();
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.message, "Rilevazione utile/perdita: scritto il documento ZA 000004 del 31/12/2025 (perdita 19.400,00)");
  // Costs 20,500.00 against revenues 1,100.00: a loss of 19,400.00.
  EXPECT_EQ(document("ZA", "000004", at(12, 31)),
            (std::vector<std::string>{"A G 200303 19400.00 0.00", "R G 890101 0.00 19400.00"}));
  const books::BookData d = data(2025);
  const std::map<std::string, int64_t> sums = accountSums(d);
  int64_t parties = 0;
  for (const auto& [a, c] : sums)
    if (a[0] == 'C' || a[0] == 'F') parties += c;
  // Once the loss is posted, the chart-type 1 and 2 accounts together with every customer and
  // supplier key must net to zero cents.
  EXPECT_EQ(byChartType(d, sums, "12") + parties, 0);
  // Types 3 and 4 must net to zero as well: the two rows of 19,400.00 offset the 20,500.00 of
  // costs less the 1,100.00 of revenues.
  EXPECT_EQ(byChartType(d, sums, "34"), 0);
  expectClean(2025);
}

TEST_F(YearEndTest, ResultRerunWithYesLeavesOneDocumentWithTheSameAmounts) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  const std::vector<std::string> first = document("ZA", "000004", at(12, 31));
  // A second run must replace the entry, not add to it. The same number ZA 000004 then holds rows
  // equal to the first run's.
  ASSERT_TRUE(adjustResult().ok());
  EXPECT_EQ(document("ZA", "000004", at(12, 31)), first);
  expectClean(2025);
}

TEST_F(YearEndTest, ResultInFrozenDecemberReachesTheProgressives) {
  fixtureYear();
  freezeAll();
  // With every month frozen, the entry still has to reach the progressive totals. Running it twice
  // covers a rerun over a frozen month as well.
  ASSERT_TRUE(adjustResult().ok());
  expectClean(2025);
  ASSERT_TRUE(adjustResult().ok());
  expectClean(2025);
}

TEST_F(YearEndTest, ClosingZeroesEveryAccountAndEveryDocumentBalances) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  // close() refuses while months are open or no result has been posted (see
  // ClosingRefusalsWriteNothing), so both steps come first.
  freezeAll();
  common::Outcome out = close();
  ASSERT_TRUE(out.ok()) << out.message;
  const books::BookData d = data(2025);
  // Every closing document must balance to zero. For example, BC 000050 has 9,300.00 in debit
  // against 9,190.00 + 110.00 in credit, and BC 000030 has 642.00 against 720.00 + (-78.00).
  for (const auto& [doc, sum] : documentSums(d)) EXPECT_EQ(sum, 0) << doc;
  for (const auto& [account, sum] : accountSums(d)) {
    // Customer and supplier keys must always end at zero. Of the chart accounts, only types '1' to
    // '4' are checked, and codes missing from the chart are passed over.
    if (account[0] == 'C' || account[0] == 'F') {
      EXPECT_EQ(sum, 0) << account;
      continue;
    }
    auto t = d.chartTypes.find(std::string(trimRight(account.substr(1))));
    if (t != d.chartTypes.end() && t->second >= '1' && t->second <= '4') {
      EXPECT_EQ(sum, 0) << account;
    }
  }
  // The assets end in credit: the closing account takes the credit side.
  EXPECT_EQ(document("BC", "000050", at(12, 31)),
            (std::vector<std::string>{"A G 910102 0.00 9190.00", "R G 140101 0.00 110.00", "R G 160201 9300.00 0.00"}));
  // The customer's credit excess: a negative credit in 000030.
  EXPECT_EQ(document("BC", "000030", at(12, 31)),
            (std::vector<std::string>{"A G 910102 642.00 0.00", "R C 000001 0.00 720.00", "R C 000003 0.00 -78.00"}));
  // The closing shows the "Sbilancio economici" box even when the result entry has been posted, as
  // well as when it is missing.
  EXPECT_NE(shownBox.find("Sbilancio economici"), std::string::npos);
  expectClean(2025);
}

TEST_F(YearEndTest, ClosingRefusalsWriteNothing) {
  fixtureYear();
  struct Case {
    const char* name;
    bool result, frozen, closedBefore, outOfSquare;
    const char* message;
  };
  // Each case sets up the state for exactly one refusal. Its message fragment is searched for
  // anywhere in the outcome text.
  const std::vector<Case> cases{
      {"months open", true, false, false, false, "congelare prima tutti i movimenti"},
      {"no result posted", false, true, false, false, "eseguire prima \"Rilevazione utile/perdita\""},
      {"progressives out of square", true, true, false, true, "esistono squadrature nei movimenti"},
      {"closed already", true, true, true, false, "Chiusura contabile gi\xE0 effettuata"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a fresh copy of the fixture year.
    enter(2025);
    // The folder and its tables are rebuilt for every case, so no case sees what an earlier one
    // wrote, such as a result entry or a closing.
    std::filesystem::remove_all(folder(2025));
    std::filesystem::create_directories(folder(2025));
    writeCodes();
    writeChart();
    fixtureYear();
    if (c.result) {
      ASSERT_TRUE(adjustResult().ok());
    }
    if (c.frozen) freezeAll();
    if (c.outOfSquare) {  // a month's debit raised by one cent on one account
      openAll();
      dbf::WorkArea& prg = area("prg");
      prg.goTop();
      ASSERT_FALSE(prg.eof());
      // The record is locked before the write and unlocked after the commit. The areas are then
      // closed, so close() runs with no table left open by the test.
      ASSERT_TRUE(prg.lockRecord(prg.recno(), false));
      prg.put("DARE", num(prg.number("DARE") + 0.01));
      ASSERT_TRUE(prg.commit());
      prg.unlock(0);
      areas().closeAll();
    }
    if (c.closedBefore) {
      // The first closing must succeed, so that the second one is refused only as a repeat.
      ASSERT_TRUE(close().ok());
    }
    // A snapshot of the movements file: a refused closing must leave it unchanged byte for byte.
    const std::string before = fileBytes(folder(2025) + "/mov001.dbf");
    common::Outcome out = close();
    EXPECT_FALSE(out.ok());
    EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
    EXPECT_EQ(fileBytes(folder(2025) + "/mov001.dbf"), before);
    if (!c.result) {
      // Without a result entry, the income imbalance box is still shown before the refusal.
      EXPECT_NE(shownBox.find("Sbilancio economici"), std::string::npos);
    }
  }
}

// Stopped at the totals box nothing is written; gone on, the outcome names
// the six documents.
TEST_F(YearEndTest, TheTotalsBoxLetsTheUserStopAndTheEndNamesTheDocuments) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  const std::string before = fileBytes(folder(2025) + "/mov001.dbf");
  // With the fixture's answer at the totals box set to stop, close() still reports ok(), but the
  // message says no document was written and the file is untouched.
  goOnAtTotals = false;
  common::Outcome out = close();
  EXPECT_TRUE(out.ok());
  EXPECT_NE(out.message.find("nessun documento scritto"), std::string::npos) << out.message;
  EXPECT_EQ(fileBytes(folder(2025) + "/mov001.dbf"), before);
  goOnAtTotals = true;
  out = close();
  ASSERT_TRUE(out.ok()) << out.message;
  // The six documents are named in this order, 30 to 60 first and then 10 and 20, not in ascending
  // order.
  EXPECT_NE(out.message.find("documenti BC 000030, BC 000040, BC 000050, BC 000060, BC 000010, BC 000020 del 31/12/2025"),
            std::string::npos)
      << out.message;
  expectClean(2025);
}

TEST_F(YearEndTest, DeletingTheClosingGivesBackTheRowsAndClosingAgainTheSameDocuments) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  // Snapshot of the year before closing: deleting the closing must bring the rows, sums and
  // progressives back to these values.
  const books::BookData before = data(2025);
  ASSERT_TRUE(close().ok());
  const std::vector<std::string> first = document("BC", "000050", at(12, 31));
  common::Outcome removed = Closing(rt, false).removeEntries(false);
  ASSERT_TRUE(removed.ok());
  EXPECT_NE(removed.message.find("Movimenti di chiusura cancellati: documenti BC 0000"), std::string::npos)
      << removed.message;
  // A second deletion finds no BC rows and says so in a message of its own.
  removed = Closing(rt, false).removeEntries(false);
  EXPECT_EQ(removed.message, "Nessun movimento di chiusura da cancellare.");
  const books::BookData after = data(2025);
  EXPECT_EQ(after.rows.size(), before.rows.size());
  EXPECT_EQ(accountSums(after), accountSums(before));
  EXPECT_EQ(after.progressives.size(), before.progressives.size());
  expectClean(2025);
  ASSERT_TRUE(close().ok());
  // Closing again after the deletion writes BC 000050 with the same rows as before.
  EXPECT_EQ(document("BC", "000050", at(12, 31)), first);
}

// After the closing the adjusting entries are refused, naming the year and
// the way back; after "Cancella bilancio di chiusura" they are taken again.
TEST_F(YearEndTest, AClosedYearRefusesTheAdjustingEntriesUntilItsClosingIsDeleted) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  ASSERT_TRUE(close().ok());
  // Both the movements and the progressives files are kept, so the test can show that neither
  // refused adjustment writes anything.
  const std::string mov = fileBytes(folder(2025) + "/mov001.dbf"), prg = fileBytes(folder(2025) + "/prg001.dbf");
  // The result entry and the non-deductible VAT entry are both refused with the text from
  // closedYearText(2025).
  for (common::Outcome out : {adjustResult(), Adjusting(rt, at(12, 31), answer(true)).nonDeductibleVat()}) {
    EXPECT_FALSE(out.ok());
    EXPECT_NE(out.message.find(journal::JournalGateway::closedYearText(2025)), std::string::npos) << out.message;
  }
  EXPECT_EQ(fileBytes(folder(2025) + "/mov001.dbf"), mov);
  EXPECT_EQ(fileBytes(folder(2025) + "/prg001.dbf"), prg);
  // Deleting the closing opens the year again to the adjusting entries.
  ASSERT_TRUE(Closing(rt, false).removeEntries(false).ok());
  EXPECT_TRUE(adjustResult().ok());
  expectClean(2025);
}

class OpeningTest : public YearEndTest {
 protected:
  void keepOpenItems(bool yes) {
    // The code table is opened so that record A 900 can be set. The two values differ only in
    // their last character, and the areas are closed afterwards.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    setCode("A", "900", yes ? "   0SS" : "   0SN");
    areas().closeAll();
  }
  // Every question is answered yes. When `report` is not null, it is handed to run().
  common::Outcome open(std::string* report = nullptr) { return Opening(rt, answer(true)).run(report); }
  // Per balance-sheet account of the chart: new opening rows against the
  // previous closing rows.
  void expectOpeningReversesClosing() {
    const books::BookData prev = data(2025), now = data(2026);
    // Sums taken over the previous year's BC documents only and the new year's BA documents only.
    const std::map<std::string, int64_t> closing = accountSums(prev, {"BC"}), opening = accountSums(now, {"BA"});
    for (const auto& [account, sum] : closing) {
      if (account[0] != 'G') continue;
      auto t = prev.chartTypes.find(std::string(trimRight(account.substr(1))));
      if (t == prev.chartTypes.end() || (t->second != '1' && t->second != '2')) continue;
      auto o = opening.find(account);
      // Each chart-type 1 or 2 account must open with the negated closing sum, and an account with
      // no BA rows counts as zero. For example, a closing sum of 930000 cents needs -930000 in the
      // opening.
      EXPECT_EQ(o == opening.end() ? 0 : o->second, -sum) << account;
    }
    for (const auto& [doc, sum] : documentSums(now)) EXPECT_EQ(sum, 0) << doc;
    // Each line returned by checkOpening becomes a separate failure.
    for (const std::string& line : books::BookCheck::checkOpening(prev, now)) ADD_FAILURE() << line;
  }
};

TEST_F(OpeningTest, ByBalanceReversesTheClosing) {
  closedYear();
  keepOpenItems(false);
  common::Outcome out = open();
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_NE(out.message.find("Apertura contabile eseguita: documenti BA 900030, BA 900040, BA 900050, BA 900060 del 01/01/2026."), std::string::npos)
      << out.message;
  expectOpeningReversesClosing();
  // Document 900030 swaps the sides of closing document 000030: customer 000001's 720.00 credit
  // opens as a debit, and customer 000003's credit of -78.00 opens as a credit of 78.00.
  EXPECT_EQ(document("BA", "900030", at(1, 1)),
            (std::vector<std::string>{"A G 910101 0.00 642.00", "L C 000001 720.00 0.00", "L C 000003 0.00 78.00",
                                      "R C 000001 720.00 0.00", "R C 000003 0.00 78.00"}));
  expectClean(2026);
  expectClean(2025);
}

TEST_F(OpeningTest, RegeneratedTwiceGivesTheSameRowsAndKeepsHandMadeDocuments) {
  closedYear();
  keepOpenItems(false);
  // A hand-made opening of two accounts.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  row(at(1, 1), "BA", "P", "000001", "A", "G", "910101", 0, 5);
  row(at(1, 1), "BA", "P", "000001", "R", "G", "160201", 5, 0);
  areas().closeAll();
  // The opening runs over the hand-made BA 000001. The second run must give the same sums and the
  // same row count, so a rerun replaces its own earlier rows.
  ASSERT_TRUE(open().ok());
  const books::BookData first = data(2026);
  ASSERT_TRUE(open().ok());
  const books::BookData second = data(2026);
  EXPECT_EQ(accountSums(second), accountSums(first));
  EXPECT_EQ(documentSums(second), documentSums(first));
  EXPECT_EQ(second.rows.size(), first.rows.size());
  // BA 000001 is still there, on its two accounts, but now carries 9,300.00, the amount 160201
  // closed with in BC 000050.
  EXPECT_EQ(document("BA", "000001", at(1, 1)),
            (std::vector<std::string>{"A G 910101 9300.00 0.00", "R G 160201 0.00 9300.00"}));
  expectOpeningReversesClosing();
  expectClean(2026);
}

TEST_F(OpeningTest, RefusedWhenThePreviousYearIsNotClosedAndNothingIsDeleted) {
  fixtureYear();
  enter(2026);
  keepOpenItems(false);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  // This BA document is numbered like one the opening would write (see
  // ByBalanceReversesTheClosing). The refused opening must leave it in place byte for byte.
  row(at(1, 1), "BA", "P", "900050", "A", "G", "910101", 0, 5);
  row(at(1, 1), "BA", "P", "900050", "R", "G", "160201", 5, 0);
  areas().closeAll();
  const std::string before = fileBytes(folder(2026) + "/mov001.dbf");
  common::Outcome out = open();
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("chiusura anno precedente non effettuata"), std::string::npos) << out.message;
  EXPECT_EQ(fileBytes(folder(2026) + "/mov001.dbf"), before);
}

TEST_F(OpeningTest, OpenItemsCarriedWithTheirResiduals) {
  closedYear();
  keepOpenItems(true);
  std::string report;
  common::Outcome out = open(&report);
  ASSERT_TRUE(out.ok()) << out.message;
  const books::BookData now = data(2026);
  bool carried720 = false;
  int64_t c3 = 0, c1 = 0;
  for (const books::BookRow& r : now.rows) {
    // Only open-item rows count here: debit minus credit, in cents, summed for each customer code.
    if (r.letter != common::RowLetter::OpenItem) continue;
    if (r.code == "000001") c1 += r.debit.count() - r.credit.count();
    if (r.code == "000003") c3 += r.debit.count() - r.credit.count();
    // One row must carry customer 000001's 720.00 (72000 cents) with reference number 000001.
    if (r.code == "000001" && r.debit.count() == 72000 && r.refNumber == "000001") carried720 = true;
  }
  EXPECT_TRUE(carried720);
  EXPECT_EQ(c1, 72000);
  EXPECT_EQ(c3, -7800);  // the advance, carried, equals the closing balance
  expectOpeningReversesClosing();
  const std::map<std::string, int64_t> closing = accountSums(data(2025), {"BC"}), opening = accountSums(now, {"BA"});
  // at() throws if a party has no rows on that side, and the test then fails. Each party opens
  // with its closing sum negated.
  for (const char* party : {"C000001", "C000003", "F000002"}) EXPECT_EQ(opening.at(party), -closing.at(party)) << party;
  expectClean(2026);
}

}  // namespace
}  // namespace kob::yearend::test
