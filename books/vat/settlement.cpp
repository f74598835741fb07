// The figures of the periodic VAT settlement.
#include "books/vat/settlement.h"

namespace kob::vat {

// Derives what a settlement needs from the period and the accumulator: periodKind tells from the
// two dates whether the period is one whole calendar month or quarter, settle sums every entry's
// pairs into SettlementFigures and computes R, and quarterlyInterest gives the 1% that settle adds
// only for a quarterly period with R of 0 or more.
PeriodKind periodKind(bool quarterlyTaxpayer, Date first, Date last) {
  PeriodKind k;
  // Empty dates or dates in two different years give neither kind, so settles() stays false.
  if (first.empty() || last.empty() || first.year() != last.year()) return k;
  const bool monthEnd = last.day() == Date::daysInMonth(last.year(), last.month());
  if (first.day() != 1 || !monthEnd) return k;
  // A quarter must start on the first of month 1, 4, 7 or 10 and end on the last day two months
  // later; for example, 1 Apr to 30 Jun gives a quarter, but 1 Apr to 31 May gives none.
  if (quarterlyTaxpayer)
    k.quarter = (first.month() - 1) % 3 == 0 && last.month() == first.month() + 2;
  else
    k.month = last.month() == first.month();
  return k;
}

int64_t quarterlyInterest(int64_t cents) {
  // cents / 100 in cents, half away from zero: R is never negative here.
  return cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
}

SettlementFigures settle(const VatAccumulator& acc, int64_t carried, int64_t previousYearCredit, bool quarterPeriod) {
  SettlementFigures f;
  for (const VatEntry& e : acc.entries()) {
    f.purchaseTaxable += e.taxable(kPurchase);
    f.purchaseTax += e.tax(kPurchase);
    f.salesTaxable += e.taxable(kSales);
    f.salesTax += e.tax(kSales);
    f.nonDeductibleTaxable += e.taxable(kNonDeductible);
    f.nonDeductibleTax += e.tax(kNonDeductible);
    f.notDueTaxable += e.taxable(kNotDue);
    f.notDueTax += e.tax(kNotDue);
    f.suspendedTaxable += e.taxable(kSuspended);
    f.suspendedTax += e.tax(kSuspended);
  }
  // Only the sales and purchase pairs enter R; the other three pairs are summed for the print
  // alone.
  f.result = carried - previousYearCredit + f.salesTax - f.purchaseTax;
  if (quarterPeriod && f.result >= 0) f.interest = quarterlyInterest(f.result);
  return f;
}

}  // namespace kob::vat
