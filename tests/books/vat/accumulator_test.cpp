// The VAT accumulator and the settlement figures, checked by hand: the
// classification of every kind of VAT row, the register row amounts, the
// monthly and quarterly settlements and the period kinds.
#include <gtest/gtest.h>

#include "books/vat/settlement.h"
#include "books/vat/liq_period.h"
#include "books/vat/settlement_archive.h"
#include "books/vat/vat_accumulator.h"
#include "tests/books/vat/vat_rows.h"

namespace kob::vat::test {
namespace {

// Returns the first letter of "IEXYSRMA" that occurs anywhere in the code, checked in that letter
// order rather than by position in the code, or a space when none occurs. For example, "22S  "
// gives "S" and " 22  " gives " ".
std::string flagOf(const std::string& code) {
  for (char f : std::string("IEXYSRMA"))
    if (code.find(f) != std::string::npos) return std::string(1, f);
  return " ";
}

// Renders the key in quotes followed by every amount, so one string comparison checks all ten
// columns and a failure prints them all.
std::string entryText(const VatEntry& e) {
  std::string s = "'" + e.key + "'";
  for (int64_t a : e.amounts) s += " " + std::to_string(a);
  return s;
}

// Each case feeds one row to a fresh accumulator and checks the single entry it makes together
// with the running totals.
TEST(VatAccumulatorTest, Classification) {
  struct Case {
    const char* what;
    common::JournalRecord row;
    // The cases show the five column pairs as purchase, sale, non-deductible purchase,
    // split-payment sale and uncollected suspended sale, each pair being taxable then tax.
    const char* entry;  // key and the ten amounts
    // Six figures in the order compared below: taxable, tax, non-deductible taxable and tax,
    // suspended taxable and tax.
    VatTotals totals;
  };
  // The flag moves to the front of the key only when the row is kept out of the ordinary columns,
  // as with "I" on a purchase, "Y" and an uncollected "S". On a sale, "22I" keeps its key and sale
  // columns but adds nothing to the totals. A collected "VSOSPP" sale counts as ordinary, and a
  // class 'P' row fills no column yet still adds to the totals.
  const Case cases[] = {
      {"ordinary purchase", vatRow('I', 'A', " 22  ", 100000, 22000), "' 22' 100000 22000 0 0 0 0 0 0 0 0",
       {100000, 22000, 0, 0, 0, 0}},
      {"ordinary sale", vatRow('J', 'V', " 10  ", 5000, 500), "' 10' 0 0 5000 500 0 0 0 0 0 0", {5000, 500, 0, 0, 0, 0}},
      {"non-deductible purchase", vatRow('I', 'A', "22I  ", 1000, 220), "'I22' 0 0 0 0 1000 220 0 0 0 0",
       {0, 0, 1000, 220, 0, 0}},
      {"non-deductible code on a sale", vatRow('J', 'V', "22I  ", 1000, 220), "'22I' 0 0 1000 220 0 0 0 0 0 0",
       {0, 0, 0, 0, 0, 0}},
      {"suspended sale not collected", vatRow('J', 'V', "22S  ", 2000, 440, "VSOSP "),
       "'S22' 0 0 0 0 0 0 0 0 2000 440", {0, 0, 0, 0, 2000, 440}},
      {"suspended sale collected", vatRow('J', 'V', "22S  ", 2000, 440, "VSOSPP"), "'22S' 0 0 2000 440 0 0 0 0 0 0",
       {2000, 440, 0, 0, 0, 0}},
      {"split payment sale", vatRow('J', 'V', "22Y  ", 3000, 660), "'Y22' 0 0 0 0 0 0 3000 660 0 0", {0, 0, 0, 0, 0, 0}},
      {"non-taxable code 58", vatRow('J', 'V', " 58  ", 700, 0), "' 58' 0 0 700 0 0 0 0 0 0 0", {700, 0, 0, 0, 0, 0}},
      {"purchase code above 100", vatRow('I', 'A', "122  ", 12200, 0), "'122' 12200 0 0 0 0 0 0 0 0 0",
       {12200, 0, 0, 0, 0, 0}},
      {"reverse charge purchase", vatRow('I', 'A', "22R  ", 1000, 220), "'22R' 1000 220 0 0 0 0 0 0 0 0",
       {1000, 220, 0, 0, 0, 0}},
      {"reverse charge sale", vatRow('J', 'V', "22R  ", 1000, 220), "'22R' 0 0 1000 220 0 0 0 0 0 0",
       {1000, 220, 0, 0, 0, 0}},
      {"class P row", vatRow('J', 'P', " 22  ", 1000, 220), "' 22' 0 0 0 0 0 0 0 0 0 0", {1000, 220, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    VatAccumulator acc;
    // The flag passed is the one derived from the row's own code.
    acc.add(c.row, flagOf(c.row.vatCode)[0]);
    // ASSERT rather than EXPECT, so entries()[0] is never read when empty. A failure ends the
    // whole test, and the remaining cases are skipped.
    ASSERT_EQ(acc.entries().size(), 1u) << c.what;
    EXPECT_EQ(entryText(acc.entries()[0]), c.entry) << c.what;
    const VatTotals& t = acc.totals();
    // Compared as vectors so a mismatch shows all six totals at once.
    EXPECT_EQ(std::vector<int64_t>({t.taxable, t.tax, t.taxableNonDeductible, t.taxNonDeductible, t.taxableSuspended,
                                    t.taxSuspended}),
              std::vector<int64_t>({c.totals.taxable, c.totals.tax, c.totals.taxableNonDeductible,
                                    c.totals.taxNonDeductible, c.totals.taxableSuspended, c.totals.taxSuspended}))
        << c.what;
  }
  // A row whose first letter is neither 'I' nor 'J' is expected to make no entry at all.
  VatAccumulator none;
  none.add(vatRow('A', 'V', " 22  ", 1000, 220), ' ');
  EXPECT_TRUE(none.entries().empty());
}

// The two " 22" rows, one sale and one purchase, must merge into one entry. Its purchase columns
// hold 50000/11000 and its sale columns 100000/22000.
TEST(VatAccumulatorTest, EntriesAddUpSortAndRoundTrip) {
  VatAccumulator acc;
  acc.add(vatRow('J', 'V', " 22  ", 100000, 22000), ' ');
  acc.add(vatRow('I', 'A', "22I  ", 1000, 220), 'I');
  acc.add(vatRow('I', 'A', " 22  ", 50000, 11000), ' ');
  acc.add(vatRow('J', 'V', " 10  ", 1000, 100), ' ');
  // Sorting comes before any read by index. The expected order " 10", " 22", "I22" puts a leading
  // space before a flag letter.
  acc.sortForSettlement();
  std::vector<std::string> keys;
  for (const VatEntry& e : acc.entries()) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{" 10", " 22", "I22"}));
  EXPECT_EQ(entryText(acc.entries()[1]), "' 22' 50000 11000 100000 22000 0 0 0 0 0 0");
  // The array form must carry the same entries back, compared here by count and by the merged "
  // 22" entry.
  VatAccumulator back = VatAccumulator::fromArray(acc.toArray());
  ASSERT_EQ(back.entries().size(), 3u);
  EXPECT_EQ(entryText(back.entries()[1]), entryText(acc.entries()[1]));
  // Sorting an empty accumulator is expected to leave one entry with an empty key, so callers
  // cannot treat "sorted and empty" as zero entries.
  VatAccumulator empty;
  empty.sortForSettlement();
  ASSERT_EQ(empty.entries().size(), 1u);
  EXPECT_EQ(empty.entries()[0].key, "");
}

// A 1,000.00 row at 22% stays 1,000.00 / 220.00 in the register; only a
// code whose amount includes the tax is split.
TEST(VatAccumulatorTest, RegisterRowAmounts) {
  struct Case {
    const char* code;
    int64_t total, tax;
    // A percentage, so 22 means 22%. In the cases it only enters when the code's amount includes
    // the tax.
    double rate;
    int64_t taxable, rowTax;
  };
  // For " 10" the tax stays 3333 as given, although 10% of 33333 is 3333.3, so plain codes are not
  // recomputed. "122" at 22% splits 12200 into 12200 / 1.22 = 10000 plus 2200.
  const Case cases[] = {
      {" 22  ", 100000, 22000, 22, 100000, 22000},
      {" 10  ", 33333, 3333, 10, 33333, 3333},
      {" 58  ", 70000, 0, 0, 70000, 0},
      {"122  ", 12200, 0, 22, 10000, 2200},
      {"110  ", 1000, 0, 10, 910, 90},  // 909.0909 rounded up to 9.10
  };
  for (const Case& c : cases) {
    RowAmounts r = registerRowAmounts(c.code, c.total, c.tax, c.rate);
    EXPECT_EQ(r.taxable, c.taxable) << c.code;
    EXPECT_EQ(r.tax, c.rowTax) << c.code;
  }
}

// Sales tax 100000 minus purchase tax 40000 gives 60000, and the carried -10000 brings it to
// 50000. A monthly settlement carries no interest.
TEST(SettlementTest, MonthlyPayable) {
  VatAccumulator acc;
  acc.add(vatRow('J', 'V', " 22  ", 454545, 100000), ' ');
  acc.add(vatRow('I', 'A', " 22  ", 181818, 40000), ' ');
  // The arguments are the carried balance, the previous year's credit and the quarterly switch.
  const SettlementFigures f = settle(acc, -10000, 0, false);
  EXPECT_EQ(f.result, 50000);
  EXPECT_EQ(f.interest, 0);
}

// The result is sales tax minus purchase tax minus the previous year's credit, and interest is 1%
// of a positive quarterly result. In the credit case, 50000 - 10000 - 45000 = -5000, with no
// interest on a negative result.
TEST(SettlementTest, QuarterlyWithInterestRoundedHalfUp) {
  struct Case {
    int64_t salesTax, purchaseTax, carried, previousYear;
    int64_t result, interest, total;
  };
  const Case cases[] = {
      {100000, 0, 0, 0, 100000, 1000, 101000},   // the 1,000.00 example
      {100040, 0, 0, 0, 100040, 1000, 101040},   // 10.004 -> 10.00
      {100050, 0, 0, 0, 100050, 1001, 101051},   // 10.005 -> 10.01
      {20000, 50000, 0, 0, -30000, 0, -30000},   // a credit: no interest
      {50000, 10000, 0, 45000, -5000, 0, -5000}, // the previous year's credit used
      {0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    VatAccumulator acc;
    acc.add(vatRow('J', 'V', " 22  ", 1, c.salesTax), ' ');
    acc.add(vatRow('I', 'A', " 22  ", 1, c.purchaseTax), ' ');
    const SettlementFigures f = settle(acc, c.carried, c.previousYear, true);
    EXPECT_EQ(f.result, c.result) << c.salesTax;
    EXPECT_EQ(f.interest, c.interest) << c.salesTax;
    EXPECT_EQ(f.withInterest(), c.total) << c.salesTax;
  }
}

// Only the ordinary sale's 22000 enters the result. The non-deductible, split-payment and
// suspended taxes are each reported apart as 2200.
TEST(SettlementTest, ExcludedTaxStaysOutOfTheResult) {
  VatAccumulator acc;
  acc.add(vatRow('J', 'V', " 22  ", 100000, 22000), ' ');
  acc.add(vatRow('I', 'A', "22I  ", 10000, 2200), 'I');
  acc.add(vatRow('J', 'V', "22Y  ", 10000, 2200), 'Y');
  acc.add(vatRow('J', 'V', "22S  ", 10000, 2200, "VSOSP "), 'S');
  const SettlementFigures f = settle(acc, 0, 0, false);
  EXPECT_EQ(f.result, 22000);
  EXPECT_EQ(f.nonDeductibleTax, 2200);
  EXPECT_EQ(f.notDueTax, 2200);
  EXPECT_EQ(f.suspendedTax, 2200);
}

// A quarter is expected only when the regime is quarterly and the range runs from a quarter's
// first day to its last day. A month is expected only when the regime is monthly and the range
// covers one whole calendar month. A one-month range under the quarterly regime is neither.
TEST(SettlementTest, PeriodKinds) {
  struct Case {
    bool quarterly;
    Date first, last;
    bool quarter, month;
  };
  // 2026 is not a leap year, so 28 February is the month's last day.
  auto d = [](int m, int day) { return Date::fromYmd(2026, m, day); };
  const Case cases[] = {
      {false, d(3, 1), d(3, 31), false, true},   {false, d(2, 1), d(2, 28), false, true},
      {false, d(4, 1), d(5, 31), false, false},  {false, d(3, 2), d(3, 31), false, false},
      {false, d(3, 1), d(3, 30), false, false},  {true, d(4, 1), d(6, 30), true, false},
      {true, d(10, 1), d(12, 31), true, false},  {true, d(2, 1), d(4, 30), false, false},
      {true, d(4, 1), d(4, 30), false, false},   {true, d(1, 1), d(3, 30), false, false},
  };
  for (const Case& c : cases) {
    const PeriodKind k = periodKind(c.quarterly, c.first, c.last);
    EXPECT_EQ(k.quarter, c.quarter) << c.first.dtos() << "-" << c.last.dtos();
    EXPECT_EQ(k.month, c.month) << c.first.dtos() << "-" << c.last.dtos();
  }
}

}  // namespace
}  // namespace kob::vat::test

namespace kob::vat::test {
namespace {

TEST(SettlementArchiveTest, PeriodNamesAndCodes) {
  // Every name is padded to twelve characters, for example "Marzo" plus seven spaces.
  EXPECT_EQ(SettlementArchive::periodName("26031", false), "Marzo       ");
  EXPECT_EQ(SettlementArchive::periodName("26251", false), "4\xB0 trimestre");
  EXPECT_EQ(SettlementArchive::periodName("26221", false), "2\xB0 trimestre");
  EXPECT_EQ(SettlementArchive::periodName("26021", false), "Febbraio    ");
  // Keys of the earlier codes: the taxpayer's regime decides.
  EXPECT_EQ(SettlementArchive::periodName("26051", true), "4\xB0 trimestre");
  EXPECT_EQ(SettlementArchive::periodName("26021", true), "2\xB0 trimestre");
  // The stored communication's Trimestre or Mese element settles the ambiguous code "02" without
  // the regime flag.
  EXPECT_EQ(liqPeriodName(*liqPeriodOf("26021", "<iv:Trimestre>2</iv:Trimestre>")), "2\xB0 trimestre");
  EXPECT_EQ(liqPeriodName(*liqPeriodOf("26021", "<iv:Mese>2</iv:Mese>")), "Febbraio    ");
  // A key whose period part is not digits yields no period.
  EXPECT_FALSE(liqPeriodOf("26C11", "").has_value());
  const Date apr = Date::fromYmd(2026, 4, 1), jan = Date::fromYmd(2026, 1, 1), oct = Date::fromYmd(2026, 10, 1);
  // Monthly codes are the month as two digits, while quarterly codes start at 21 for the first
  // quarter, as the previous code of April shows.
  EXPECT_EQ(SettlementArchive::periodCode(apr, false), "04");
  EXPECT_EQ(SettlementArchive::periodCode(apr, true), "22");
  EXPECT_EQ(SettlementArchive::periodCode(oct, true), "25");
  EXPECT_EQ(SettlementArchive::previousPeriodCode(apr, true), "21");
  EXPECT_EQ(SettlementArchive::previousPeriodCode(apr, false), "03");
  // January has no earlier monthly period within the year, so the code is empty.
  EXPECT_EQ(SettlementArchive::previousPeriodCode(jan, false), "");
}

TEST(SettlementArchiveTest, FiguresOfAStoredCommunication) {
  const std::string xml =
      "<?xml version=\"1.0\"?><iv:Fornitura xmlns:iv=\"urn:x\"><iv:Comunicazione><iv:Modulo>"
      "<iv:DebitoPrecedente>10,50</iv:DebitoPrecedente><iv:CreditoPeriodoPrecedente>30,00</iv:CreditoPeriodoPrecedente>"
      "<iv:CreditiImposta>50,00</iv:CreditiImposta><iv:ImportoACredito>120,25</iv:ImportoACredito>"
      "</iv:Modulo></iv:Comunicazione></iv:Fornitura>";
  // Amounts are read with a decimal comma: "10,50" gives 10.50.
  std::optional<StoredFigures> f = SettlementArchive::figures(xml);
  ASSERT_TRUE(f.has_value());
  // Carried debt 10.50 minus carried credit 30.00 gives -19.50.
  EXPECT_DOUBLE_EQ(f->carriedDebt - f->carriedCredit, -19.50);
  EXPECT_DOUBLE_EQ(f->previousYearCredit, 0);  // absent
  EXPECT_DOUBLE_EQ(f->taxCredits, 50.00);
  EXPECT_DOUBLE_EQ(f->credit, 120.25);
  // Input that does not parse as XML yields no figures rather than zeros.
  EXPECT_FALSE(SettlementArchive::figures("<non chiuso").has_value());
}

}  // namespace
}  // namespace kob::vat::test
