/*
 * Runs applyAmountRule over a table of cases, each giving a row, the column just edited and the
 * negative flag, and compares the resulting quantity, price and amount with the expected row. The
 * cases show cent rounding, a price worked back from the amount, and a negative type that flips
 * the sign.
 */
#include <gtest/gtest.h>

#include "books/warehouse/amount_rule.h"

namespace kob::warehouse {
namespace {

// The name becomes the suffix of each test's name.
struct RuleCase {
  const char* name;
  PricedLine in;
  EditedColumn edited;
  bool negative;
  PricedLine out;
};

class AmountRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AmountRuleTest, KeepsQuantityPriceAndAmountInStep) {
  const RuleCase& c = GetParam();
  const PricedLine got = applyAmountRule(c.in, c.edited, c.negative);
  EXPECT_DOUBLE_EQ(got.quantity, c.out.quantity);
  EXPECT_DOUBLE_EQ(got.price, c.out.price);
  EXPECT_DOUBLE_EQ(got.amount, c.out.amount);
}

// Worked cases: 3 × 1.116 = 3.348 is stored as 3.35. 3 × 1.115 = 3.345 stays at 3.34, within a
// cent. 10 / 3 gives the price 3.333333. A quantity of 5 with the negative flag becomes -5 and
// -12.5. A zero quantity leaves price and amount untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountRuleTest,
    ::testing::Values(RuleCase{"PriceTimesQuantity", {3, 1.116, 0}, EditedColumn::Price, false, {3, 1.116, 3.35}},
                      RuleCase{"WithinACentKept", {3, 1.115, 3.34}, EditedColumn::Quantity, false, {3, 1.115, 3.34}},
                      RuleCase{"PriceFromAmount", {3, 0, 10}, EditedColumn::Amount, false, {3, 3.333333, 10}},
                      RuleCase{"NegativeType", {5, 2.5, 0}, EditedColumn::Quantity, true, {-5, 2.5, -12.5}},
                      RuleCase{"NoQuantity", {0, 2.5, 7}, EditedColumn::Price, false, {0, 2.5, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::warehouse
