// Damaged index files: truncations, flipped bytes, page pointers out of range,
// loops in sibling chains and garbage key counts give error objects naming the
// file, never a crash or an endless walk.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/dbf/cdx_file.h"

namespace kob::dbf {
namespace {

// A "mem:" path, so every damaged copy lives in memory; each error must carry this name.
constexpr const char* kPath = "mem:damage/mov01.cdx";

// Little-endian read: it shifts in the bytes from offset o+3 down to o, so the bytes 01 02 00 00
// give 0x201.
uint32_t le32(const std::string& b, size_t o) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[o + static_cast<size_t>(i)]);
  return v;
}
// Writes v low byte first, the inverse of le32.
void put32(std::string& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}
uint16_t le16(const std::string& b, size_t o) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8));
}

// A healthy file with two tags of a few thousand keys each (built once).
std::string buildHealthyFile() {
  // Tag 0's key is six digits of r*37%1000 followed by eight digits of r, so r=1 gives
  // "00003700000001", 14 bytes. Tag 1 holds r%777, which repeats many numbers.
  files::FileSystem fs;
  Ref<ErrorObject> err;
  auto f = CdxFile::create(fs, "mem:healthy.cdx", err);
  TagInfo a;
  a.name = "CONTO";
  a.keyExpr = "CONTO+DTOS(DATA)";
  a.keyLength = 14;
  TagInfo b;
  b.name = "IMPORTO";
  b.keyType = 'N';
  b.keyLength = 8;
  b.descending = true;
  EXPECT_EQ(f->addTag(a), 0);
  EXPECT_EQ(f->addTag(b), 1);
  for (uint32_t r = 1; r <= 2000; ++r) {
    char k[20];
    std::snprintf(k, sizeof k, "%06u%08u", r * 37 % 1000, r);
    EXPECT_TRUE(f->insertKey(0, k, r));
    EXPECT_TRUE(f->insertKey(1, cdxNumberKey(r % 777), r));
  }
  // Closing the index first makes sure its pages are written before the bytes are read back.
  f.reset();
  std::error_code ec;
  return *fs.readAll("mem:healthy.cdx", ec);
}

const std::string& healthyFile() {
  // Built on first use and shared by every test, and each test damages a copy.
  static const std::string bytes = buildHealthyFile();
  return bytes;
}

// Opens `bytes` and walks every tag both ways with a bound; returns the error seen, if any.
Ref<ErrorObject> exercise(const std::string& bytes) {
  // A fresh FileSystem for each call, so that no earlier damaged file is seen. Empty bytes still
  // create a file of length zero.
  files::FileSystem fs;
  std::error_code ec;
  files::File out = fs.open(kPath, files::kReadWrite | files::kCreate, ec);
  if (!bytes.empty()) {
    EXPECT_EQ(out.writeAt(0, bytes.data(), bytes.size(), ec), bytes.size());
  }
  EXPECT_TRUE(out.close(ec));
  Ref<ErrorObject> err;
  auto f = CdxFile::open(fs, kPath, false, err);
  if (!f) return err;
  // Both walks share one step counter, so the forward and backward bounds add up to 200000. They
  // flag a walk longer than any the file can hold.
  for (int t = 0; t < f->tagCount(); ++t) {
    auto c = f->cursor(t);
    size_t steps = 0;
    for (bool more = c.first(); more; more = c.next()) EXPECT_LT(++steps, 100000u);
    for (bool more = c.last(); more; more = c.prev()) EXPECT_LT(++steps, 200000u);
    // The results of these calls are ignored: they only must not crash, and any trouble should
    // land in lastError.
    f->keyCount(t);
    c.gotoKeyNumber(10);
    c.keyNumber();
    c.seek("0005", true);
    std::vector<std::pair<std::string, uint32_t>> entries;
    std::string problem;
    if (!f->verifyTag(t, entries, problem)) {
      EXPECT_FALSE(problem.empty());
    }
    if (!f->insertKey(t, std::string(f->tag(t).keyLength, '5'), 99999)) {
      // refused by a damaged file: the stored error below says why
    }
  }
  return f->lastError();
}

void expectNamedError(const Ref<ErrorObject>& err) {
  ASSERT_TRUE(err);
  // Damage must show as corruption or as an open failure, with the file's name and some
  // description.
  EXPECT_TRUE(err->genCode == eg::kCorruption || err->genCode == eg::kOpen) << err->genCode;
  EXPECT_EQ(err->fileName, kPath);
  EXPECT_FALSE(err->description.empty());
}

// The offsets of all leaf pages (attributes 2) of the file, found by scanning.
std::vector<size_t> leafPages(const std::string& b) {
  // Scans each 512-byte page from offset 1024 and keeps those whose first 16-bit word is 2.
  std::vector<size_t> out;
  for (size_t p = 1024; p + 512 <= b.size(); p += 512)
    if (le16(b, p) == 2) out.push_back(p);
  return out;
}

TEST(CdxDamage, HealthyFileHasNoError) { EXPECT_FALSE(exercise(healthyFile())); }

TEST(CdxDamage, TruncatedFiles) {
  const std::string good = healthyFile();
  for (size_t len : {size_t{0}, size_t{10}, size_t{511}, size_t{1023}, size_t{1500}, size_t{2048},
                     good.size() / 3, good.size() / 2, good.size() - 512, good.size() - 1}) {
    SCOPED_TRACE(len);
    Ref<ErrorObject> err = exercise(good.substr(0, len));
    // Cuts below 2048 bytes must fail to open with subcode 1003 and no OS error, because the file
    // exists. Longer cuts may open, and then any error must still be named.
    if (len < 2048) {
      expectNamedError(err);
      if (err) {
        EXPECT_EQ(err->genCode, eg::kOpen);
        EXPECT_EQ(err->subCode, 1003);
        EXPECT_EQ(err->osCode, 0);
      }
    } else if (err) {
      expectNamedError(err);
    }
  }
}

TEST(CdxDamage, RootPointerOutOfRange) {
  std::string b = healthyFile();
  // The directory root pointer lives in the first four bytes.
  uint32_t dirRoot = le32(b, 0);
  ASSERT_GE(dirRoot, 1024u);
  put32(b, 0, 0x7FFFFE00u);  // directory root beyond the end
  expectNamedError(exercise(b));
  // 700 is not a multiple of 512.
  put32(b, 0, 700);  // not on a page boundary
  expectNamedError(exercise(b));
}

TEST(CdxDamage, LoopsInSiblingChains) {
  const std::string good = healthyFile();
  std::vector<size_t> leaves = leafPages(good);
  ASSERT_GT(leaves.size(), 20u);
  for (size_t i : {size_t{1}, leaves.size() / 2, leaves.size() - 2}) {
    std::string self = good, back = good;
    size_t p = leaves[i];
    // The right sibling pointer sits at offset 8 of a page and the left one at offset 4.
    put32(self, p + 8, static_cast<uint32_t>(p));          // right sibling is itself
    put32(back, p + 8, static_cast<uint32_t>(leaves[0]));  // right sibling goes back
    put32(back, p + 4, static_cast<uint32_t>(p));          // left sibling is itself
    Ref<ErrorObject> e1 = exercise(self), e2 = exercise(back);
    expectNamedError(e1);
    expectNamedError(e2);
  }
}

TEST(CdxDamage, GarbageKeyCounts) {
  const std::string good = healthyFile();
  std::vector<size_t> leaves = leafPages(good);
  for (uint16_t count : {uint16_t{0xFFFF}, uint16_t{489}, uint16_t{200}}) {
    std::string b = good;
    size_t p = leaves[leaves.size() / 3];
    // The 16-bit key count at offset 2 of a leaf is overwritten.
    b[p + 2] = static_cast<char>(count & 0xFF);
    b[p + 3] = static_cast<char>(count >> 8);
    expectNamedError(exercise(b));
  }
  // An interior node claiming more keys than fit.
  std::string b = good;
  for (size_t p = 1024; p + 512 <= b.size(); p += 512) {
    // An interior root is a page with attribute 1 and a count between 2 and 99. Only the low byte
    // changes, so the count becomes 240.
    if (le16(b, p) == 1 && le16(b, p + 2) > 1 && le16(b, p + 2) < 100) {  // an interior root
      b[p + 2] = static_cast<char>(0xF0);
      break;
    }
  }
  expectNamedError(exercise(b));
}

TEST(CdxDamage, DamagedTagCanBeRebuiltAndReplaced) {
  std::string b = healthyFile();
  std::vector<size_t> leaves = leafPages(b);
  // Setting the count's high byte to 0x7F gives every leaf at least 32512 keys.
  for (size_t p : leaves) b[p + 3] = static_cast<char>(0x7F);  // every leaf unreadable
  files::FileSystem fs;
  std::error_code ec;
  ASSERT_TRUE(fs.writeAll(kPath, b, ec));
  Ref<ErrorObject> err;
  auto f = CdxFile::open(fs, kPath, false, err);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->cursor(0).first());
  expectNamedError(f->lastError());
  // The error must be cleared before buildTag, or it would still show in lastError at the end.
  f->clearError();
  uint32_t n = 0;
  ASSERT_TRUE(f->buildTag(0, [&](std::string& k, uint32_t& r) {
    if (n == 100) return false;
    // Fourteen-digit numbers, to fill tag 0's key length of 14.
    k = std::to_string(10000000000000 + n);
    r = ++n;
    return true;
  }));
  EXPECT_EQ(f->keyCount(0), 100u);
  TagInfo again = f->tag(1);
  // Adding a tag under an existing name replaces it in place (index 1) and empties it.
  EXPECT_EQ(f->addTag(again), 1);
  EXPECT_TRUE(f->insertKey(1, cdxNumberKey(5), 5));
  for (int t = 0; t < 2; ++t) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    std::string problem;
    EXPECT_TRUE(f->verifyTag(t, entries, problem)) << problem;
  }
  EXPECT_FALSE(f->lastError());
}

TEST(CdxDamage, RandomByteFlipsNeverCrash) {
  const std::string good = healthyFile();
  // A fixed seed makes the 40 rounds repeatable.
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    std::string b = good;
    int flips = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < flips; ++i) {
      // About one flip in four lands in the first 2048 bytes, the area that the truncation test
      // shows is needed to open.
      size_t at = rng() % (rng() % 4 == 0 ? std::min<size_t>(b.size(), 2048) : b.size());
      b[at] = static_cast<char>(rng());
    }
    Ref<ErrorObject> err = exercise(b);
    if (err) expectNamedError(err);
    cdxFuzzOpen(reinterpret_cast<const uint8_t*>(b.data()), b.size());
  }
}

TEST(CdxDamage, FuzzEntryOnOddInputs) {
  // A null pointer and an all-0xFF buffer are refused, all zeros only must not crash, and the
  // healthy file opens.
  EXPECT_FALSE(cdxFuzzOpen(nullptr, 0));
  std::string zeros(4096, '\0');
  cdxFuzzOpen(reinterpret_cast<const uint8_t*>(zeros.data()), zeros.size());
  std::string ones(4096, '\xFF');
  EXPECT_FALSE(cdxFuzzOpen(reinterpret_cast<const uint8_t*>(ones.data()), ones.size()));
  const std::string good = healthyFile();
  EXPECT_TRUE(cdxFuzzOpen(reinterpret_cast<const uint8_t*>(good.data()), good.size()));
}

}  // namespace
}  // namespace kob::dbf
