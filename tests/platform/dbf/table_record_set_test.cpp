// Tests of the sorted set of locked record numbers.
#include "platform/dbf/table_record_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace kob::dbf {
namespace {

// Randomised check against std::set as the model: 4000 steps over record numbers 1 to 300, half of
// them inserts (cases 0 and 1), so the set fills up; seed 7 makes any failing step repeat.
TEST(RecordSet, AgreesWithAnOrderedSet) {
  std::mt19937 rng(7);
  RecordSet records;
  std::set<uint32_t> model;
  for (int i = 0; i < 4000; ++i) {
    const uint32_t n = 1 + rng() % 300;
    switch (rng() % 4) {
      case 0:
      case 1:
        records.insert(n);
        model.insert(n);
        break;
      case 2: EXPECT_EQ(records.erase(n), model.erase(n) == 1) << n; break;
      default: EXPECT_EQ(records.contains(n), model.count(n) == 1) << n; break;
    }
    // Steps 999, 1999, 2999 and 3999 clear both, so clear is tested on a full set and on the
    // refill that follows it.
    if (i % 1000 == 999) {
      records.clear();
      model.clear();
    }
    ASSERT_EQ(records.sorted(), std::vector<uint32_t>(model.begin(), model.end())) << "after step " << i;
  }
}

TEST(RecordSet, AppendedRecordsJoinAtTheEnd) {
  RecordSet records;
  for (uint32_t n : {5u, 9u, 12u}) records.insert(n);
  records.insert(12);  // already there
  records.insert(7);
  EXPECT_EQ(records.sorted(), (std::vector<uint32_t>{5, 7, 9, 12}));
  EXPECT_TRUE(records.erase(5));
  EXPECT_FALSE(records.erase(5));
  // Walking begin to end gives the same ascending order that sorted() returns.
  EXPECT_EQ(std::vector<uint32_t>(records.begin(), records.end()), (std::vector<uint32_t>{7, 9, 12}));
}

}  // namespace
}  // namespace kob::dbf
