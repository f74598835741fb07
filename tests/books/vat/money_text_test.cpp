// The register's whole cents: the fast forms give what the rounding rule
// and the table's reading of a numeric field give, at every edge.
#include <gtest/gtest.h>

#include "platform/core/cents.h"
#include "platform/core/number.h"

namespace kob::vat::test {
namespace {

TEST(MoneyText, CentsFollowTheRoundingRule) {
  for (double v : {0.0, 0.01, 0.1, 1.005, 1.015, 2.675, 5.75 * 0.22, 1000.40 * 0.01, -1.005, -0.005, 0.004999,
                   123456789.125, 1e13 + 0.5, 180.32, 819.68, 1234.5600000001, 12.3449999999})
    EXPECT_EQ(Cents::of(v).count(), std::llround(roundHalfAway(v, 2) * 100.0)) << v;
}

// The cents of a numeric field's bytes, read without the table: the same as
// the table's number put through the rounding rule, or refused.
TEST(MoneyText, CentsOfFieldTextAreTheTablesNumber) {
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"     1234.56", true}, {"        0.00", true}, {"            ", true}, {"       -0.01", true},
      {"  -999999.99", true}, {"       12.5 ", true}, {"         .50", true},  {"        -.5", true},
      {"1234", true},         {"999999999.99", true}, {"  12.345", false}, {"1e5", false},
      {"************", false}, {"  12-3", false}, {"1.2.3", false},          {"1234567890123456", false},
      {"  1 2", false},
  };
  for (const Case& c : cases) {
    const std::optional<Cents> cents = Cents::ofFieldText(c.text);
    EXPECT_EQ(cents.has_value(), c.read) << c.text;
    std::string_view trimmed = c.text;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    if (c.read) {
      EXPECT_EQ(cents, Cents::of(parseNumber(trimmed))) << c.text;
    }
  }
}

}  // namespace
}  // namespace kob::vat::test
