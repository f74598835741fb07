// The register's money text and whole cents: the fast forms give what the
// picture "@E 999,999,999.99", the rounding rule and the table's reading
// of a numeric field give, at every edge.
#include <gtest/gtest.h>

#include "books/vat/register_lines.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"

namespace kob::vat::test {
namespace {

TEST(MoneyText, WritesWhatThePictureWrites) {
  Runtime rt;
  registerStandardLibrary(rt);
  const Picture picture = Picture::parse("@E 999,999,999.99");
  for (int64_t cents : {0LL, 1LL, 9LL, 10LL, 99LL, 100LL, 123456LL, 99999LL, 100000LL, 100001LL, 99999999LL,
                        100000000LL, 12345678901LL, 99999999999LL, 100000000000LL, -1LL, -123456LL, -99999999999LL}) {
    const std::string expected =
        stdlib::transformText(rt, Value::number(static_cast<double>(cents) / 100.0, 14, 2), picture);
    EXPECT_EQ(RegisterLines::money(rt, cents), expected) << cents;
  }
  EXPECT_EQ(RegisterLines::money(rt, 123456), "      1.234,56");
}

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
