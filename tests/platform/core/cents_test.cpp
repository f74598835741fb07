// Cents: the one rounding rule at its ties, the arithmetic, and the written
// forms, against the rounding rule and the fixed-width text of number.h.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/cents.h"
#include "platform/core/number.h"

namespace kob {
namespace {

// make builds the value when the case runs. count is the raw number of cents. field is the 12-wide
// text, or "" when it does not fit. italian groups thousands with dots and uses a decimal comma.
struct Case {
  const char* what;
  std::function<Cents()> make;
  int64_t count;
  const char* field;  // fieldText(12), "" when it does not fit
  const char* italian;
};

// 2.675 is stored just below the tie yet expects 268, because of() rounds as roundHalfAway does.
// The values near the limits check text that does not fit 12 columns, and the cent grouping of
// INT64_MIN.
const Case kCases[] = {
    {"zero", [] { return Cents(); }, 0, "        0.00", "0,00"},
    {"half a cent", [] { return Cents::of(0.005); }, 1, "        0.01", "0,01"},
    {"minus half a cent", [] { return Cents::of(-0.005); }, -1, "       -0.01", "-0,01"},
    {"under half a cent", [] { return Cents::of(0.004999); }, 0, "        0.00", "0,00"},
    {"tie written short", [] { return Cents::of(1.005); }, 101, "        1.01", "1,01"},
    {"negative tie", [] { return Cents::of(-1.005); }, -101, "       -1.01", "-1,01"},
    {"tie below in binary", [] { return Cents::of(2.675); }, 268, "        2.68", "2,68"},
    {"product's tie", [] { return Cents::of(5.75 * 0.22); }, 127, "        1.27", "1,27"},
    {"at the cent", [] { return Cents::of(180.32); }, 18032, "      180.32", "180,32"},
    {"a hair off the cent", [] { return Cents::of(1234.5600000001); }, 123456, "     1234.56", "1.234,56"},
    {"ten thousand billions", [] { return Cents::of(1e13); }, 1000000000000000, "", "10.000.000.000.000,00"},
    {"ten thousand billions and a half", [] { return Cents::of(1e13 + 0.5); }, 1000000000000050, "",
     "10.000.000.000.000,50"},
    {"whole cents", [] { return Cents::whole(-123456789); }, -123456789, " -1234567.89", "-1.234.567,89"},
    {"sum of tenths", [] { return Cents::of(0.1) + Cents::of(0.2); }, 30, "        0.30", "0,30"},
    {"difference", [] { return Cents::of(100) - Cents::of(99.99); }, 1, "        0.01", "0,01"},
    {"negation", [] { return -Cents::of(12.5); }, -1250, "      -12.50", "-12,50"},
    {"times a count", [] { return Cents::of(0.35) * 3; }, 105, "        1.05", "1,05"},
    {"count times", [] { return 4 * Cents::of(-0.35); }, -140, "       -1.40", "-1,40"},
    {"rate", [] { return Cents::of(5.75).percent(22); }, 127, "        1.27", "1,27"},
    {"rate, negative", [] { return Cents::of(-5.75).percent(22); }, -127, "       -1.27", "-1,27"},
    {"rate, fractional", [] { return Cents::of(1000.40).percent(1); }, 1000, "       10.00", "10,00"},
    {"fills the field", [] { return Cents::whole(99999999999); }, 99999999999, "999999999.99", "999.999.999,99"},
    {"overflows the field", [] { return Cents::whole(-100000000000); }, -100000000000, "", "-1.000.000.000,00"},
    {"smallest", [] { return Cents::whole(INT64_MIN); }, INT64_MIN, "", "-92.233.720.368.547.758,08"},
};

// appendItalian right-aligns in 16 columns after the existing text, so "0,00" gives "x", twelve
// blanks and "0,00". Where the text is longer than 16 it must report failure.
TEST(Cents, Table) {
  for (const Case& c : kCases) {
    const Cents v = c.make();
    EXPECT_EQ(v.count(), c.count) << c.what;
    EXPECT_EQ(v.fieldText(12).value_or(""), c.field) << c.what;
    EXPECT_EQ(v.italian(), c.italian) << c.what;
    std::string out = "x";
    if (v.appendItalian(out, 16)) EXPECT_EQ(out, "x" + std::string(16 - v.italian().size(), ' ') + c.italian) << c.what;
    else EXPECT_GT(v.italian().size(), 16u) << c.what;
    // The round trips through a double run only while the count is inside the 53-bit integer range
    // of a double.
    if (v.count() > -(int64_t{1} << 53) && v.count() < (int64_t{1} << 53)) {
      EXPECT_EQ(v.amount(), roundHalfAway(v.amount(), 2)) << c.what;
      EXPECT_EQ(Cents::of(v.amount()), v) << c.what;
      if (v.fieldText(12)) {
        EXPECT_EQ(v.fieldText(12), formatFixedChecked(v.amount(), 12, 2)) << c.what;
        EXPECT_EQ(Cents::ofFieldText(*v.fieldText(12)), v) << c.what;
      }
    }
    std::string plain = v.plain(',');
    // plain(',') differs from plain() only in the separator three characters from the end.
    EXPECT_EQ(plain.replace(plain.size() - 3, 1, "."), v.plain()) << c.what;
  }
}

// of(v) must agree with rounding v half away from zero at two decimals and then scaling by 100.
TEST(Cents, OfFollowsTheRoundingRule) {
  for (double v : {0.0, 0.01, 0.1, 1.005, 1.015, 2.675, 5.75 * 0.22, 1000.40 * 0.01, -1.005, -0.005, 0.004999,
                   123456789.125, 1e13 + 0.5, 180.32, 819.68, 1234.5600000001, 12.3449999999, -2.675, 0.125, -0.125})
    EXPECT_EQ(Cents::of(v).count(), std::llround(roundHalfAway(v, 2) * 100.0)) << v;
}

TEST(Cents, Compares) {
  EXPECT_LT(Cents::of(-0.01), Cents());
  EXPECT_LT(Cents::of(99.99), Cents::of(100));
  // 0.1 + 0.2 is not 0.3 as a double, but both round to 30 cents.
  EXPECT_EQ(Cents::of(0.1 + 0.2), Cents::of(0.3));
  EXPECT_NE(Cents::of(0.3), Cents::whole(31));
  EXPECT_GE(Cents::whole(5), Cents::of(0.05));
}

}  // namespace
}  // namespace kob
