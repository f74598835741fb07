// The register's money text and whole cents: the fast forms give what the
// picture "@E 999,999,999.99" and the rounding rule give, at every edge.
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
    EXPECT_EQ(toCents(v), std::llround(roundHalfAway(v, 2) * 100.0)) << v;
}

}  // namespace
}  // namespace kob::vat::test
