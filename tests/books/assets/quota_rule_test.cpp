// The quota of one asset for one year, as a table of cases.
#include <gtest/gtest.h>

#include <string>

#include "books/assets/quota_rule.h"

namespace kob::assets {
namespace {

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

// One row of the table: the year, the run date and the asset's values and dates, then the expected
// record flag, quota in cents, days counted and type after the run. An empty disposal date means
// the asset is kept.
struct Case {
  const char* name;
  int year;
  Date run;
  int yearLength;
  double depreciable;
  double previous;
  Date entry, disposal;
  char type;
  double coefficient, correction;
  bool record;
  int64_t quotaCents;
  int days;
  char typeAfter;
};

// Builds the rule's input from one row, using the depreciable amount as the cost as well and the
// entry date as the protocol date.
QuotaInput inputOf(const Case& c) {
  QuotaInput in;
  in.year = c.year;
  in.runDate = c.run;
  in.yearLength = c.yearLength;
  in.cost = Cents::of(c.depreciable);
  in.depreciable = Cents::of(c.depreciable);
  in.previousFund = Cents::of(c.previous);
  in.protocolDate = c.entry;
  in.entryDate = c.entry;
  in.disposalDate = c.disposal;
  in.type = c.type;
  in.coefficient = c.coefficient;
  in.correction = c.correction;
  return in;
}

// At 20 % on 10,000.00 a full year is 2,000.00. julyEntry counts 184 of 365 days, so 2,000.00 ×
// 184 / 365 = 1,008.22, and 'P' halves that to 504.11. lastSlice is capped at the 500.00 still
// left, and disposedMarch counts 89 days for 487.67.
const Case kCases[] = {
    {"julyEntry", 2026, ymd(2026, 12, 31), 365, 10000, 0, ymd(2026, 7, 1), {}, 'S', 20, 0, true, 100822, 184, 'S'},
    {"firstYearHalf", 2026, ymd(2026, 12, 31), 365, 10000, 0, ymd(2026, 7, 1), {}, 'P', 20, 0, true, 50411, 184, 'P'},
    {"firstYearOver", 2027, ymd(2027, 12, 31), 365, 10000, 504.11, ymd(2026, 7, 1), {}, 'P', 20, 0, true, 200000, 365,
     'S'},
    {"corrected150", 2026, ymd(2026, 12, 31), 365, 10000, 0, ymd(2020, 1, 1), {}, 'C', 20, 150, true, 300000, 365, 'C'},
    {"lastSlice", 2026, ymd(2026, 12, 31), 365, 10000, 9500, ymd(2020, 1, 1), {}, 'S', 20, 0, true, 50000, 365, 'S'},
    {"disposedMarch", 2026, ymd(2026, 12, 31), 365, 10000, 2000, ymd(2020, 1, 1), ymd(2026, 3, 31), 'S', 20, 0, true,
     48767, 89, 'S'},
    {"runJune", 2026, ymd(2026, 6, 30), 365, 10000, 0, ymd(2020, 1, 1), {}, 'S', 20, 0, true, 99178, 181, 'S'},
    {"leapYear", 2024, ymd(2024, 12, 31), 366, 10000, 0, ymd(2024, 7, 1), {}, 'S', 20, 0, true, 100546, 184, 'S'},
    {"entryAfterRun", 2026, ymd(2026, 6, 30), 365, 10000, 0, ymd(2026, 9, 1), {}, 'S', 20, 0, true, 0, 0, 'S'},
    {"disposedEarlier", 2026, ymd(2026, 12, 31), 365, 10000, 4000, ymd(2020, 1, 1), ymd(2025, 5, 1), 'S', 20, 0, true,
     0, 0, 'S'},
    {"disposedBeforeEntry", 2026, ymd(2026, 12, 31), 365, 10000, 0, ymd(2026, 9, 1), ymd(2026, 3, 1), 'S', 20, 0, true,
     0, 0, 'S'},
    {"fullyDepreciated", 2026, ymd(2026, 12, 31), 365, 10000, 10000, ymd(2020, 1, 1), {}, 'S', 20, 0, false, 0, 0, 'S'},
    {"excluded", 2026, ymd(2026, 12, 31), 365, 10000, 0, ymd(2026, 1, 1), {}, 'N', 20, 0, true, 0, 0, 'N'},
    {"notInServiceYet", 2026, ymd(2026, 12, 31), 365, 10000, 0, ymd(2027, 1, 10), {}, 'S', 20, 0, true, 0, 0, 'S'},
};

class QuotaTable : public ::testing::TestWithParam<Case> {};

TEST_P(QuotaTable, QuotaDaysAndType) {
  const Case& c = GetParam();
  const QuotaInput in = inputOf(c);
  const QuotaResult r = computeQuota(in);
  EXPECT_EQ(r.quotaRecord, c.record);
  EXPECT_EQ(r.quota.count(), c.quotaCents);
  EXPECT_EQ(r.typeAfter, c.typeAfter);
  // Days are compared only when a quota was made, so cases that expect none leave them unchecked.
  if (c.quotaCents > 0) {
    EXPECT_EQ(r.days, c.days);
  }
  // The invariants of every asset after a run.
  EXPECT_GE(r.quota, Cents());
  // The quota never exceeds what is left to depreciate; this limit is taken as zero when the
  // earlier fund already passes the net value.
  EXPECT_LE(r.quota, r.depreciableNet - in.previousFund < Cents() ? Cents() : r.depreciableNet - in.previousFund);
  EXPECT_EQ(r.fund, in.previousFund + r.quota);
  EXPECT_LE(r.fund, r.depreciableNet);
  EXPECT_GE(r.residual, Cents());
  // Only a disposed asset moves its fund and its cost into the disposed values.
  if (!c.disposal.empty()) {
    EXPECT_EQ(r.disposedFund, r.fund);
    EXPECT_EQ(r.disposedCost, in.cost);
  } else {
    EXPECT_EQ(r.disposedFund, Cents());
  }
}

// Each case is named after its name field, so every name must stay unique and valid as a test
// name.
INSTANTIATE_TEST_SUITE_P(Cases, QuotaTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(QuotaRule, CorrectedRateIsCoefficientTimesCorrection) {
  QuotaInput in;
  in.type = 'C';
  in.coefficient = 20;
  in.correction = 150;
  // 20 × 150 / 100 gives a rate of 30.
  EXPECT_DOUBLE_EQ(effectiveRate(in), 30);
}

TEST(QuotaRule, DaysOfTheYearCountLeapDays) {
  // In 2026, 181 days come before 1 July, so it is day 182; the 29 February of 2024 moves it to
  // day 183.
  EXPECT_EQ(dayOfYear(Date::fromYmd(2026, 7, 1)), 182);
  EXPECT_EQ(dayOfYear(Date::fromYmd(2024, 7, 1)), 183);
  EXPECT_EQ(dayOfYear(Date::fromYmd(2024, 12, 31)), 366);
}

}  // namespace
}  // namespace kob::assets
