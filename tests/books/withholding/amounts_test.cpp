// The withholding amounts: the table of cases of the three rounding rules,
// the form totals, the invoice total and the rate read back from a stored
// withholding row, and the due date of withholdings.
#include <gtest/gtest.h>

#include "books/withholding/withholding_amounts.h"
#include "books/withholding/withholding_payment.h"

namespace kob::withholding {
namespace {

using W = WithholdingAmounts;

// A rule's name for the failure message, the rounding function, its input and the expected cent.
struct RoundingCase {
  const char* rule;
  double (*round)(double);
  double in, out;
};

TEST(WithholdingRounding, EachRuleGivesTheCent) {
  // The two "up" rules round toward plus infinity at the cent: 12.344 gives 12.35 and -12.346
  // gives -12.34. toCents rounds halves away from zero: 1.005 gives 1.01 and -1.005 gives -1.01.
  const RoundingCase cases[] = {
      {"withholding up", W::roundedUpWithholding, 12.344, 12.35},
      {"withholding up, exact", W::roundedUpWithholding, 208.00, 208.00},
      {"withholding up, half", W::roundedUpWithholding, 12.345, 12.35},
      {"withholding up, negative", W::roundedUpWithholding, -12.344, -12.34},
      {"withholding up, negative below half", W::roundedUpWithholding, -12.346, -12.34},
      {"inps up", W::roundedUpInps, 31.635, 31.64},
      {"inps up, exact", W::roundedUpInps, 31.60, 31.60},
      {"inps up, negative", W::roundedUpInps, -31.635, -31.63},
      {"cents", W::toCents, 12.344, 12.34},
      {"cents, half", W::toCents, 1.005, 1.01},
      {"cents, negative half", W::toCents, -1.005, -1.01},
  };
  for (const RoundingCase& c : cases) EXPECT_DOUBLE_EQ(c.round(c.in), c.out) << c.rule << " " << c.in;
}

// The VAT rate (22) and the withholding rate (20) are fixed, so each test varies only the fee and
// the contribution.
WithholdingValues fee(double lordo, double contribution = 0) {
  WithholdingValues v;
  v.fee = lordo;
  v.contribution = contribution;
  v.vatRate = 22;
  v.rate = 20;
  return v;
}

// The base is 1000 + 40 = 1040. VAT is 22 % of it (228.80) and the withholding 20 % (208.00). The
// net is 1040 + 228.80 - 208 = 1060.80, and the invoice total 1040 + 228.80 = 1268.80.
TEST(WithholdingAmounts, FeeWithContributionAtTwentyTwo) {
  WithholdingValues v = fee(1000, 40);
  v.vat = W::vatOf(v);
  v.withheld = W::withheldOf(v);
  EXPECT_DOUBLE_EQ(W::vatBase(v), 1040.00);
  EXPECT_DOUBLE_EQ(v.vat, 228.80);
  EXPECT_DOUBLE_EQ(v.withheld, 208.00);
  const WithholdingTotals t = W::totals(v);
  EXPECT_DOUBLE_EQ(t.net, 1060.80);
  EXPECT_DOUBLE_EQ(t.total, 1040.00);
  EXPECT_DOUBLE_EQ(t.base, 1040.00);
  EXPECT_DOUBLE_EQ(W::invoiceTotal(v), 1268.80);
}

// Enasarco at 8.5 % of 1000 is 85. With 75 % of the fee taxable, the withholding is 20 % of 750 =
// 150.
TEST(WithholdingAmounts, InpsEnasarcoAndAuthorsRights) {
  WithholdingValues v = fee(1000);
  v.kind = "L";
  EXPECT_DOUBLE_EQ(W::inpsOf(v), 31.64);
  EXPECT_DOUBLE_EQ(W::enasarcoOf(v, 8.5), 85.00);
  EXPECT_DOUBLE_EQ(W::proposedPercent("D"), 75);
  EXPECT_DOUBLE_EQ(W::proposedPercent("S"), 100);
  v.taxablePercent = W::proposedPercent("D");
  EXPECT_DOUBLE_EQ(W::withheldOf(v), 150.00);
}

// The flat refund joins the base: 20 % of 1150 is 230, and reading back 230 over 1150 gives 20
// again. With a zero base the rate read back is 0.
TEST(WithholdingAmounts, RateReadBackKeepsTheFlatRefundInTheBase) {
  WithholdingValues v = fee(1000);
  v.flatRefund = 150;
  v.withheld = W::withheldOf(v);
  ASSERT_DOUBLE_EQ(v.withheld, 230.00);
  v.rate = 0;
  v.rate = W::rateReadBack(v);
  EXPECT_DOUBLE_EQ(v.rate, 20.00);
  EXPECT_DOUBLE_EQ(W::withheldOf(v), 230.00) << "showing the form again keeps the stored withholding";
  v.taxablePercent = 0;
  v.fee = 0;
  v.flatRefund = 0;
  EXPECT_DOUBLE_EQ(W::rateReadBack(v), 0);
}

// The due date is the given day of the following month, clamped to that month's end: 31 January
// with day 30 gives 28 February. December rolls into the next year, and an empty date gives an
// empty result.
TEST(WithholdingDueDate, DayOfTheNextMonth) {
  EXPECT_EQ(WithholdingPayment::dueDate(Date::fromYmd(2026, 12, 10), 15), Date::fromYmd(2027, 1, 15));
  EXPECT_EQ(WithholdingPayment::dueDate(Date::fromYmd(2026, 3, 31), 20), Date::fromYmd(2026, 4, 20));
  EXPECT_EQ(WithholdingPayment::dueDate(Date::fromYmd(2026, 1, 31), 30), Date::fromYmd(2026, 2, 28));
  EXPECT_TRUE(WithholdingPayment::dueDate(Date(), 15).empty());
}

}  // namespace
}  // namespace kob::withholding
