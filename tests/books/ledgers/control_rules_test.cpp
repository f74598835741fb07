// The rules of the journal's control prints: instalments of the due-date
// schedule, withholding figures, cost-centre dates and protocol gaps.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "books/ledgers/cost_centre_rules.h"
#include "books/ledgers/instalments.h"
#include "books/ledgers/withholding_figures.h"

namespace kob::ledgers {
namespace {

// Cents::whole takes a count of cents, so c(100000) is 1,000.00.
Cents c(int64_t cents) { return Cents::whole(cents); }

TEST(Instalments, RemainingInstalmentsAddUpToTheOpenAmount) {
  // Each case holds the document's amount, the amount still open, the number of due dates, the
  // index of the first date still owed and the instalments expected.
  struct Case {
    const char* what;
    int64_t amount, open;
    size_t dates, first;
    std::vector<int64_t> expected;
  } cases[] = {
      {"nothing paid", 100000, 100000, 3, 0, {33333, 33333, 33334}},
      {"400 paid", 100000, 60000, 3, 1, {26666, 33334}},
      {"700 paid", 100000, 30000, 3, 2, {30000}},
      {"one date half paid", 100000, 50000, 1, 0, {50000}},
      {"credit note, 300 paid", -100000, -70000, 3, 0, {-3333, -33333, -33334}},
      {"credit note, 700 paid", -100000, -30000, 3, 2, {-30000}},
      {"overpaid", 100000, -20000, 3, 0, {-20000}},
      {"open above the amount", 100000, 120000, 3, 0, {120000}},
      {"two thirds of a cent", 200, 200, 3, 0, {67, 67, 66}},
      {"paid up to the last date", 100000, 1, 3, 2, {1}},
  };
  // Tracing "400 paid": the shares are 33333, 33333 and 33334. The 40000 paid takes all of the
  // first share and 6667 of the second, leaving 26666 and 33334 from date 1. The expected values
  // show each share rounded with the last taking the remainder, so 200 over 3 gives 67, 67, 66. An
  // open amount of the opposite sign, or one above the document's amount, comes as a single
  // instalment on the first date.
  for (const Case& k : cases) {
    const Instalments got = splitOpenAmount(c(k.amount), c(k.open), k.dates);
    std::vector<int64_t> counts;
    for (Cents x : got.amounts) counts.push_back(x.count());
    EXPECT_EQ(counts, k.expected) << k.what;
    EXPECT_EQ(got.firstDate, k.first) << k.what;
    // In every case the instalments add up exactly to the open amount.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), int64_t{0}), k.open) << k.what;
  }
}

// Nothing open, or no due dates, gives no instalment at all.
TEST(Instalments, NothingOpenOrNoDatesGivesNoInstalment) {
  EXPECT_TRUE(splitOpenAmount(c(100000), c(0), 3).amounts.empty());
  EXPECT_TRUE(splitOpenAmount(c(100000), c(100000), 0).amounts.empty());
}

TEST(WithholdingFigures, ExportTakesTheContributionIntoTheNotTaxableAmount) {
  struct Case {
    const char* what;
    WithholdingRow row;
    int64_t base, notTaxable, taxable;
    const char* rate;
  } cases[] = {
      {"contribution at 100%", {c(100000), c(4000), c(20800), 100}, 104000, 0, 104000, "20"},
      {"half taxable", {c(100000), c(0), c(10000), 50}, 100000, 50000, 50000, "20"},
      {"nothing taxable", {c(100000), c(0), c(0), 0}, 100000, 100000, 0, ""},
      {"20 on 1,000.00", {c(100000), c(0), c(20000), 100}, 100000, 0, 100000, "20"},
  };
  // For "contribution at 100%" the base is 100000 + 4000 = 104000, all of it taxable, and 20800
  // over 104000 prints as rate "20". When nothing is taxable the rate text is empty.
  for (const Case& k : cases) {
    ExportFigures f;
    f.add(k.row);
    EXPECT_EQ(f.grossAndContribution.count(), k.base) << k.what;
    EXPECT_EQ(f.notTaxable.count(), k.notTaxable) << k.what;
    EXPECT_EQ(f.taxable.count(), k.taxable) << k.what;
    // The base always equals the not-taxable part plus the taxable part.
    EXPECT_EQ(f.grossAndContribution, f.notTaxable + f.taxable) << k.what;
    EXPECT_EQ(f.rateText(), k.rate) << k.what;
  }
}

// With the authors' rights flag, the summary's taxable amount is three quarters of 100000, that is
// 75000; without the flag it is the whole amount.
TEST(WithholdingFigures, AuthorsRightsAreTaxableAtThreeQuarters) {
  WithholdingRow r{c(100000), c(0), c(15000), 100, true};
  EXPECT_EQ(summaryTaxable(r).count(), 75000);
  r.authorsRights = false;
  EXPECT_EQ(summaryTaxable(r).count(), 100000);
}

TEST(WithholdingFigures, NamesakesHaveCertificatesOfTheirOwn) {
  const Date d1 = Date::fromYmd(2026, 3, 1), d2 = Date::fromYmd(2026, 2, 1);
  // Two suppliers of one name: every row of the first sorts before every
  // row of the second, whatever their dates.
  const std::string a1 = certificateKey("ROSSI MARIO", "", "000010", false, "1040", d1);
  const std::string b1 = certificateKey("ROSSI MARIO", "", "000011", false, "1040", d2);
  const std::string a2 = certificateKey("ROSSI MARIO", "", "000010", false, "1040", Date::fromYmd(2026, 12, 1));
  EXPECT_LT(a1, b1);
  EXPECT_LT(a2, b1);
  // Authors' rights apart from professional fees.
  EXPECT_LT(certificateKey("ROSSI MARIO", "", "000010", true, "1040", d1), a1);
}

// Only 1040 and 1041 have columns of their own; any other tribute code goes to other.
TEST(WithholdingFigures, TributeColumns) {
  EXPECT_EQ(tributeColumn("1040"), TributeColumn::rit1040);
  EXPECT_EQ(tributeColumn("1041"), TributeColumn::rit1041);
  EXPECT_EQ(tributeColumn("1038"), TributeColumn::other);
}

// Class "P" and "V" rows take the registration date, while "A" takes the supplier's document date.
// An empty supplier date does not change the date of a "V" row.
TEST(CostCentres, AnExpenseIsDatedByItsDocument) {
  const Date registered = Date::fromYmd(2026, 1, 10), supplier = Date::fromYmd(2025, 12, 20);
  EXPECT_EQ(costCentreDate("P", registered, supplier), registered);
  EXPECT_EQ(costCentreDate("A", registered, supplier), supplier);
  EXPECT_EQ(costCentreDate("V", registered, Date()), registered);
}

// A gap is marked where a protocol exceeds the one before it by more than one: in 1, 3, 4, 9 that
// is the 3 and the 9. The first protocol is never marked, whatever its number, and a repeated
// protocol is not marked either.
TEST(CostCentres, GapLinesGoBeforeAProtocolThatSkipsNumbers) {
  struct Case {
    const char* what;
    std::vector<int> protocols;
    std::vector<bool> gaps;
  } cases[] = {
      {"1, 2, 4", {1, 2, 4}, {false, false, true}},
      {"starting above the range", {5, 6, 7}, {false, false, false}},
      {"repeated protocol", {1, 2, 2, 3}, {false, false, false, false}},
      {"two gaps", {1, 3, 4, 9}, {false, true, false, true}},
      {"nothing", {}, {}},
  };
  for (const Case& k : cases) EXPECT_EQ(protocolGaps(k.protocols), k.gaps) << k.what;
}

}  // namespace
}  // namespace kob::ledgers
