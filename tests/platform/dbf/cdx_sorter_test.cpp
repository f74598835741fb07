// Tests of the bulk-build key sorter against std::sort of (key, recno) pairs.
#include "platform/dbf/cdx_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace kob::dbf {
namespace {

using Entry = std::pair<std::string, uint32_t>;

// feed() hands out a callable that fills k and r and returns false once every entry has been
// given. The loop collects them in the sorter's order.
std::vector<Entry> drain(CdxKeySorter& s) {
  std::vector<Entry> out;
  auto feed = s.feed();
  std::string k;
  uint32_t r = 0;
  while (feed(k, r)) out.emplace_back(k, r);
  return out;
}

TEST(CdxKeySorter, MatchesSortedPairsForManyKeyLengths) {
  std::mt19937 rng(3);
  for (uint16_t kl : {1, 3, 4, 5, 8, 12, 40}) {
    CdxKeySorter s(kl, ' ');
    std::vector<Entry> want;
    for (int i = 0; i < 3000; ++i) {
      std::string k;
      size_t n = rng() % (kl + 3u);  // some shorter (padded), some longer (cut)
      // The byte choices include the pad value itself and bytes below and above it, so real spaces
      // and padding compare side by side.
      for (size_t j = 0; j < n; ++j) k += static_cast<char>("AB \x01\xFF"[rng() % 5]);
      // One record number in four is a full 32-bit value. The rest stay under 300, so equal keys
      // often differ only by record number.
      uint32_t r = rng() % 4 == 0 ? rng() : rng() % 300;
      s.add(k, r);
      // The expected key is shaped like the sorter's: cut to kl, then space-padded.
      k = k.substr(0, kl);
      k.resize(kl, ' ');
      want.emplace_back(k, r);
    }
    s.sort();
    // Reference order: key bytes unsigned via memcmp, then record number.
    std::sort(want.begin(), want.end(), [](const Entry& a, const Entry& b) {
      int c = std::memcmp(a.first.data(), b.first.data(), a.first.size());
      return c != 0 ? c < 0 : a.second < b.second;
    });
    EXPECT_EQ(s.size(), want.size());
    EXPECT_EQ(drain(s), want) << kl;
  }
}

TEST(CdxKeySorter, EmptySorterFeedsNothing) {
  CdxKeySorter s(10, 0);
  s.sort();
  EXPECT_TRUE(drain(s).empty());
}

}  // namespace
}  // namespace kob::dbf
