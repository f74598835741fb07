// Tests of index node pages (encode/decode, compression, damage) and key encodings.
#include "platform/dbf/cdx_node.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "platform/dbf/cdx_file.h"

namespace kob::dbf {
namespace {

// Builds a leaf (kLeafBit) whose entries keep the order given, because each is appended at
// count(); callers pass them already sorted, since decode refuses keys out of order.
CdxNode leafOf(uint16_t keyLength, const std::vector<std::pair<std::string, uint32_t>>& entries) {
  CdxNode n;
  n.attr = CdxNode::kLeafBit;
  n.keyLength = keyLength;
  for (const auto& [k, r] : entries) {
    std::string key = k;
    // resize both pads and cuts: "ROSSI" at length 10 becomes "ROSSI" plus five spaces, and a
    // longer key would lose its tail.
    key.resize(keyLength, ' ');
    n.insert(n.count(), key, r);
  }
  return n;
}

// keyLength is not compared, because decode takes it as an argument rather than reading it from
// the page.
void expectSame(const CdxNode& a, const CdxNode& b) {
  EXPECT_EQ(a.attr, b.attr);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.recnos, b.recnos);
  EXPECT_EQ(a.children, b.children);
}

// Each case is built, encoded with a space pad, decoded with the same key length and pad, and
// compared field by field.
TEST(CdxNode, LeafRoundTripTable) {
  struct Case {
    uint16_t keyLength;
    std::vector<std::pair<std::string, uint32_t>> entries;
  };
  const std::vector<Case> cases = {
      {10, {}},
      {10, {{"A", 1}}},
      {10, {{"", 5}, {"", 6}, {"A", 2}}},                  // keys made only of padding
      {10, {{"ROSSI", 1}, {"ROSSI", 9}, {"ROSSINI", 3}}},  // duplicates and shared prefixes
      {10, {{"ABCDEFGHIJ", 70000}, {"ABCDEFGHIK", 16777216}}},
      {1, {{"F", 1}, {"T", 2}}},
      {240, {{std::string(240, 'x'), 1}}},
  };
  for (const Case& c : cases) {
    CdxNode n = leafOf(c.keyLength, c.entries);
    // Sibling pointers are set so that their encoding round-trips as well.
    n.left = 1024;
    n.right = kCdxNone;
    // encode is only called once fits has confirmed the entries fit in one page.
    ASSERT_TRUE(n.fits(' '));
    std::array<uint8_t, kCdxPageSize> page{};
    n.encode(' ', page.data());
    CdxNode back;
    std::string problem;
    ASSERT_TRUE(CdxNode::decode(page.data(), c.keyLength, ' ', back, problem)) << problem;
    expectSame(n, back);
    // Bytes 2 and 3 hold the key count, low byte first: three entries give page[2] = 3 and page[3]
    // = 0.
    EXPECT_EQ(page[2] | (page[3] << 8), static_cast<int>(c.entries.size()));
  }
}

TEST(CdxNode, LeafCompressionPacksSimilarKeys) {
  // 40 keys sharing 8 of 10 bytes need far less than 40 full keys.
  CdxNode n;
  n.attr = CdxNode::kLeafBit;
  n.keyLength = 10;
  for (int i = 0; i < 100; ++i) {
    char buf[32];
    // "CLIENTE" plus three digits is exactly 10 bytes, so no padding is needed, and the keys come
    // out ascending with record numbers 1 to 100.
    std::snprintf(buf, sizeof buf, "CLIENTE%03d", i);
    n.insert(n.count(), buf, static_cast<uint32_t>(i + 1));
  }
  EXPECT_TRUE(n.fits(' '));  // 100 * (10 + 3) would not fit in 488 bytes uncompressed
  std::array<uint8_t, kCdxPageSize> page{};
  n.encode(' ', page.data());
  CdxNode back;
  std::string problem;
  ASSERT_TRUE(CdxNode::decode(page.data(), 10, ' ', back, problem)) << problem;
  expectSame(n, back);
}

TEST(CdxNode, InteriorRoundTripAndCapacity) {
  CdxNode n;
  // Without kLeafBit the node is interior: each entry carries a key, a record number and a child
  // page.
  n.attr = CdxNode::kRootBit;
  n.keyLength = 8;
  size_t cap = CdxNode::interiorCapacity(8);
  // Each interior entry takes 8 key bytes, a 4-byte record number and a 4-byte child, so 16 bytes,
  // which gives 500 / 16 = 31 entries.
  EXPECT_EQ(cap, 500u / 16u);
  // Keys ascend with i, and child pages step by 512 from 1024.
  for (size_t i = 0; i < cap; ++i) n.insert(i, cdxNumberKey(static_cast<double>(i)), 1, static_cast<uint32_t>(1024 + 512 * i));
  ASSERT_TRUE(n.fits(0));
  // A 32nd entry passes the capacity, so fits must turn false; the erase below brings the node
  // back to 31 entries before encoding.
  n.insert(n.count(), cdxNumberKey(1e9), 1, 4096);
  EXPECT_FALSE(n.fits(0));
  n.erase(n.count() - 1);
  std::array<uint8_t, kCdxPageSize> page{};
  n.encode(0, page.data());
  CdxNode back;
  std::string problem;
  ASSERT_TRUE(CdxNode::decode(page.data(), 8, 0, back, problem)) << problem;
  expectSame(n, back);
  // Interior record numbers and child pointers are big-endian.
  EXPECT_EQ(page[12 + 8 + 3], 1);
  // Entries start after a 12-byte head. Byte 12+8+3 is the low byte of record number 1, and child
  // 1024 is 0x00000400, so its third byte is 0x04.
  EXPECT_EQ(page[12 + 8 + 4 + 2], 0x04);
}

// The size a leaf keeps up to date through inserts, erases and key changes
// answers as a fresh measurement of the same entries would, at every step up
// to the page's limit and back, for both pad bytes and growing record numbers.
TEST(CdxNode, KeptSizeAgreesWithAFreshMeasurement) {
  struct Case {
    uint16_t keyLength;
    uint8_t pad;
    uint32_t recnoStep;
  };
  // The cases mix short and long keys, space and zero padding, and record-number steps from 1 to
  // 70001.
  for (const Case& c : {Case{8, ' ', 1}, Case{12, 0, 997}, Case{30, ' ', 70001}, Case{4, 0, 1}}) {
    std::mt19937 rng(c.keyLength);
    CdxNode n;
    n.attr = CdxNode::kLeafBit;
    n.keyLength = c.keyLength;
    ASSERT_TRUE(n.fits(c.pad));  // measured from here on
    auto randomKey = [&] {
      std::string k(c.keyLength, static_cast<char>(c.pad));
      // Between 0 and keyLength letters are used and the rest stays padding. With only three
      // letters, duplicates and shared prefixes are common.
      size_t used = rng() % (c.keyLength + 1u);
      for (size_t i = 0; i < used; ++i) k[i] = static_cast<char>('A' + rng() % 3);
      return k;
    };
    auto agrees = [&](const char* step) {
      // The slice is a copy whose size is measured from scratch, against which the size kept by n
      // is checked.
      const bool fresh = n.slice(0, n.count()).fits(c.pad);
      ASSERT_EQ(n.fits(c.pad), fresh) << step << " at " << n.count() << " entries, key length " << c.keyLength;
    };
    uint32_t recno = 1;
    // The loop stops at the first insert that overflows the page. The EXPECT_FALSE below requires
    // this to happen within 400 inserts.
    for (int i = 0; i < 400 && n.fits(c.pad); ++i, recno += c.recnoStep) {
      std::string k = randomKey();
      // Inserting at lowerBound keeps (key, recno) order, and record numbers only grow.
      size_t at = n.lowerBound(k, recno);
      n.insert(at, k, recno);
      agrees("insert");
      // Every seventh insert (i = 3, 10, 17, ...) also rewrites a random entry.
      if (i % 7 == 3 && n.count() > 1) {
        size_t j = rng() % n.count();
        n.setKey(j, randomKey(), n.recnos[j] + 1000000);  // order aside: only the size counts here
        agrees("setKey");
      }
    }
    EXPECT_FALSE(n.fits(c.pad)) << "key length " << c.keyLength;
    // Entries are removed at random slots until the node is empty, checking the size after each
    // removal.
    while (n.count() > 0) {
      n.erase(rng() % n.count());
      agrees("erase");
    }
  }
}

// The split of an overfull node is the one nearest the middle whose halves,
// sliced off as copies, each fit in a page.
TEST(CdxNode, BalancedSplitAgreesWithSlicedHalves) {
  struct Case {
    uint16_t keyLength;
    uint8_t pad;
    uint32_t recnoStep;
    bool leaf;
  };
  for (const Case& c : {Case{8, ' ', 1, true}, Case{240, ' ', 3, true}, Case{30, 0, 70001, true},
                        Case{100, ' ', 1, false}, Case{240, ' ', 1, false}}) {
    std::mt19937 rng(c.keyLength + c.recnoStep);
    for (int round = 0; round < 20; ++round) {
      CdxNode n;
      // attr 0 makes the interior cases, where the fourth insert argument is the child page.
      n.attr = c.leaf ? CdxNode::kLeafBit : 0;
      n.keyLength = c.keyLength;
      uint32_t recno = 1;
      // Filling stops right after the insert that first breaks fit, so the node is overfull by one
      // entry.
      while (n.fits(c.pad)) {
        std::string k(c.keyLength, static_cast<char>(c.pad));
        const size_t used = rng() % (c.keyLength + 1u);
        for (size_t i = 0; i < used; ++i) k[i] = static_cast<char>('A' + rng() % 3);
        n.insert(n.lowerBound(k, recno), k, recno, recno);
        recno += c.recnoStep;
      }
      size_t expected = 0;
      const size_t count = n.count(), mid = count / 2;
      // The reference search walks outward from mid and tries mid + d before mid - d. For 7
      // entries the order is 3, 3, 4, 2, 5, 1, 6, 0, and 0 is skipped by m >= 1. Once d passes
      // mid, mid - d wraps around and m < count rejects it.
      for (size_t d = 0; d < count && expected == 0; ++d)
        for (size_t m : {mid + d, mid - d})
          if (expected == 0 && m >= 1 && m < count && n.slice(0, m).fits(c.pad) && n.slice(m, count).fits(c.pad))
            expected = m;
      EXPECT_EQ(n.balancedSplit(c.pad), expected) << "key length " << c.keyLength << ", " << count << " entries";
      // A result of 0 would mean no split gave two fitting halves.
      EXPECT_NE(expected, 0u);
    }
  }
}

// Binary search of the slot: the first entry not below (key, recno).
TEST(CdxNode, LowerBoundFindsTheFirstEntryNotBelow) {
  CdxNode n = leafOf(4, {{"A", 1}, {"A", 5}, {"B", 2}, {"D", 1}});
  struct Case {
    const char* key;
    uint32_t recno;
    size_t slot;
  };
  // ("A", 2) lands at slot 1: (A,1) is below it and (A,5) is not. ("Z", 0) gives 4, one past the
  // last entry.
  for (const Case& c : {Case{"0", 9, 0}, Case{"A", 1, 0}, Case{"A", 2, 1}, Case{"A", 6, 2}, Case{"C", 0, 3},
                        Case{"D", 1, 3}, Case{"D", 2, 4}, Case{"Z", 0, 4}}) {
    std::string k = c.key;
    k.resize(4, ' ');
    EXPECT_EQ(n.lowerBound(k, c.recno), c.slot) << c.key << " " << c.recno;
  }
}

TEST(CdxNode, DamagedPagesAreRejected) {
  CdxNode n = leafOf(10, {{"ALFA", 1}, {"BETA", 2}, {"GAMMA", 3}});
  std::array<uint8_t, kCdxPageSize> good{};
  n.encode(' ', good.data());
  struct Damage {
    size_t offset;
    uint8_t value;
  };
  const std::vector<Damage> damages = {
      {0, 9},     // attributes
      {2, 0xFF},  // key count far too large
      {23, 0},    // zero bytes per entry
      {23, 9},    // more than 8 bytes per entry
      {20, 40},   // record bits over 32
  };
  for (const Damage& d : damages) {
    // Each damage starts from a fresh copy of the good page, so damages never add up.
    auto page = good;
    page[d.offset] = d.value;
    CdxNode back;
    std::string problem;
    EXPECT_FALSE(CdxNode::decode(page.data(), 10, ' ', back, problem)) << d.offset;
    // Every refusal must come with a description of the problem.
    EXPECT_FALSE(problem.empty());
  }
  // Keys out of order: swap the record numbers' order by rewriting as reversed keys.
  CdxNode bad = leafOf(10, {{"BETA", 1}});
  // insert does not reorder, so the node holds BETA before ALFA, and that descending order is
  // encoded as is.
  bad.insert(1, "ALFA      ", 2);
  std::array<uint8_t, kCdxPageSize> page{};
  bad.encode(' ', page.data());
  CdxNode back;
  std::string problem;
  EXPECT_FALSE(CdxNode::decode(page.data(), 10, ' ', back, problem));
}

TEST(CdxNode, RandomBytesNeverCrashDecode) {
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::array<uint8_t, kCdxPageSize> page{};
    for (auto& b : page) b = static_cast<uint8_t>(rng());
    // Byte 0 stays 0 to 3 and bytes 1 and 3 are zero, so the attributes stay small and the key
    // count is at most 255; every other byte is random.
    page[0] = static_cast<uint8_t>(rng() % 4);
    page[1] = 0;
    page[3] = 0;
    CdxNode back;
    std::string problem;
    uint16_t kl = static_cast<uint16_t>(1 + rng() % 240);
    if (CdxNode::decode(page.data(), kl, ' ', back, problem)) {
      // A page that decodes must hold exactly count keys of the requested length.
      EXPECT_EQ(back.keys.size(), back.count() * kl);
    }
  }
}

TEST(CdxKeys, NumberKeysSortLikeNumbers) {
  const std::vector<double> values = {-std::numeric_limits<double>::infinity(), -1e300, -12345.678, -1, -0.5,
                                      -1e-300, 0, 1e-300, 0.5, 1, 2, 12345.678, 1e300,
                                      std::numeric_limits<double>::infinity()};
  for (size_t i = 0; i < values.size(); ++i) {
    // Each value must survive key and back exactly, and every key must sort strictly below the
    // keys of all later values. std::string compares bytes as unsigned, so this is plain byte
    // order.
    EXPECT_EQ(cdxKeyNumber(cdxNumberKey(values[i])), values[i]);
    EXPECT_EQ(cdxNumberKey(values[i]).size(), 8u);
    for (size_t j = i + 1; j < values.size(); ++j)
      EXPECT_LT(cdxNumberKey(values[i]), cdxNumberKey(values[j])) << values[i] << " " << values[j];
  }
  EXPECT_EQ(cdxNumberKey(-0.0), cdxNumberKey(0.0));
}

TEST(CdxKeys, DateKeysSortByDay) {
  Date a = Date::fromYmd(1999, 12, 31), b = Date::fromYmd(2000, 1, 1), c = Date::fromYmd(2024, 2, 29);
  // The empty Date() must sort before any real day, and a date key read as a number gives its
  // julian day.
  EXPECT_LT(cdxDateKey(Date()), cdxDateKey(a));
  EXPECT_LT(cdxDateKey(a), cdxDateKey(b));
  EXPECT_LT(cdxDateKey(b), cdxDateKey(c));
  EXPECT_EQ(cdxKeyNumber(cdxDateKey(c)), static_cast<double>(c.julian()));
}

}  // namespace
}  // namespace kob::dbf
