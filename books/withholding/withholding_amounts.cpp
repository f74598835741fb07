// The amounts of the withholding form through the platform's rounding.
#include "books/withholding/withholding_amounts.h"

#include "platform/core/cents.h"
#include "platform/core/number.h"

namespace kob::withholding {

double WithholdingAmounts::toCents(double amount) { return Cents::of(amount).amount(); }
// Adding just under half a cent turns any fraction beyond the cent into a rise: 12.341 becomes
// 12.345999999999 and rounds to 12.35, while 12.34 stays 12.34.
double WithholdingAmounts::roundedUpWithholding(double amount) { return roundHalfAway(amount + 0.004999999999, 2); }
// This is the same rule with a slightly smaller margin: 31.635 plus 0.0049999999 gives
// 31.6399999999, which rounds to 31.64.
double WithholdingAmounts::roundedUpInps(double amount) { return roundHalfAway(amount + 0.0049999999, 2); }

double WithholdingAmounts::feeAndContribution(const WithholdingValues& v) { return v.fee + v.contribution; }
double WithholdingAmounts::vatBase(const WithholdingValues& v) {
  return feeAndContribution(v) + v.otherContribution + v.flatRefund;
}
double WithholdingAmounts::withholdingBase(const WithholdingValues& v) { return feeAndContribution(v) + v.flatRefund; }

double WithholdingAmounts::vatOf(const WithholdingValues& v) { return toCents(vatBase(v) * v.vatRate / 100); }
double WithholdingAmounts::withheldOf(const WithholdingValues& v) {
  // The rate and the percentage are both percents, hence the division by 10000: a base of 1000 at
  // 100% with rate 20 gives 200.
  return roundedUpWithholding(withholdingBase(v) * v.taxablePercent * v.rate / 10000);
}
double WithholdingAmounts::inpsOf(const WithholdingValues& v) {
  // A fee of 1000 with no contribution gives 1000 x 0.95 x 0.0333 = 31.635, rounded up to 31.64.
  return roundedUpInps(feeAndContribution(v) * 0.95 * 0.0333);
}
double WithholdingAmounts::enasarcoOf(const WithholdingValues& v, double enasarcoRate) {
  return toCents(withholdingBase(v) * enasarcoRate / 100);
}
double WithholdingAmounts::proposedPercent(const std::string& kind) { return kind == "D" ? 75 : 100; }

WithholdingTotals WithholdingAmounts::totals(const WithholdingValues& v) {
  WithholdingTotals t;
  t.vatBase = toCents(vatBase(v));
  t.total = toCents(t.vatBase + v.documentedRefund);
  t.base = toCents(withholdingBase(v) * v.taxablePercent / 100);
  // Only the income-tax withholding is taken off the net; otherWithheld is not subtracted.
  t.net = toCents(t.vatBase + v.vat - v.withheld + v.documentedRefund);
  return t;
}

double WithholdingAmounts::invoiceTotal(const WithholdingValues& v) {
  return toCents(v.fee + v.flatRefund + v.documentedRefund + v.otherContribution + v.vat + v.contribution);
}

double WithholdingAmounts::rateReadBack(const WithholdingValues& v) {
  // A percentage of 0 counts as 100. Withheld 200 over a base of 1000 x 100 gives 200 / 100000 x
  // 10000 = 20.
  const double base = withholdingBase(v) * (v.taxablePercent == 0 ? 100 : v.taxablePercent);
  if (base == 0) return 0;
  return toCents(v.withheld / base * 10000);
}

}  // namespace kob::withholding
