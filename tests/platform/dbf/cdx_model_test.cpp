// Random insert/delete/seek/skip on index tags checked against an ordered set model,
// for ascending, descending, unique and in-memory (long key) tags, on disk and "mem:".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>

#include "platform/dbf/cdx_file.h"

namespace kob::dbf {
namespace {

// disk picks a real temporary folder instead of a "mem:" path, and cacheLimit is passed to
// setCacheLimit.
struct ModelCase {
  const char* name;
  uint16_t keyLength;
  bool unique;
  bool descending;
  bool disk;
  size_t cacheLimit;
};

// Lets gtest print a case by its name.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

using Entry = std::pair<std::string, uint32_t>;

class CdxModelTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    const ModelCase& c = GetParam();
    if (c.disk) {
      std::string tmpl = (std::filesystem::temp_directory_path() / "kob_cdx_XXXXXX").string();
      ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
      folder_ = tmpl;
      path_ = folder_ + "/model.cdx";
    } else {
      path_ = std::string("mem:model_") + c.name + ".cdx";
    }
    Ref<ErrorObject> err;
    cdx_ = CdxFile::create(fs_, path_, err);
    ASSERT_TRUE(cdx_) << (err ? err->description : "");
    // Cache limits of 3 and 0 in the case table stress reloading nodes.
    cdx_->setCacheLimit(c.cacheLimit);
    TagInfo info;
    info.name = "model";
    info.keyExpr = "CODICE+DESCR";
    info.keyLength = c.keyLength;
    info.unique = c.unique;
    info.descending = c.descending;
    tag_ = cdx_->addTag(info);
    ASSERT_GE(tag_, 0);
  }
  void TearDown() override {
    cdx_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // One to five letters from four, padded with spaces to the key length, so keys collide often and
  // there are many duplicates.
  std::string randomKey() {
    static const char letters[] = "ABCD";
    std::string k;
    size_t n = 1 + rng_() % 5;
    for (size_t i = 0; i < n; ++i) k += letters[rng_() % 4];
    k.resize(GetParam().keyLength, ' ');
    return k;
  }

  // The model in cursor order.
  std::vector<Entry> ordered() const {
    std::vector<Entry> v(model_.begin(), model_.end());
    if (GetParam().descending) std::reverse(v.begin(), v.end());
    return v;
  }

  bool keyPresent(const std::string& k) const {
    // Recno 0 sorts below every recno in use, so lower_bound lands on the key's first entry if it
    // has one.
    auto it = model_.lower_bound(Entry{k, 0});
    return it != model_.end() && it->first == k;
  }

  void doInsert() {
    std::string k = randomKey();
    uint32_t r = 1 + rng_() % 5000;
    bool exact = model_.count(Entry{k, r}) > 0;
    // On a unique tag the insert succeeds only for a new key or for the exact pair already stored.
    // For example, with ("AB", 7) stored, ("AB", 7) succeeds and ("AB", 9) is refused. On other
    // tags every insert succeeds.
    bool expect = GetParam().unique ? (!keyPresent(k) || exact) : true;
    ASSERT_EQ(cdx_->insertKey(tag_, k, r), expect) << k << " " << r;
    if (expect) model_.insert(Entry{k, r});
    // A refused unique insert must not set an error.
    ASSERT_FALSE(cdx_->lastError()) << cdx_->lastError()->description;
  }

  void doDelete() {
    if (model_.empty()) return;
    auto it = model_.begin();
    // Picks a random stored entry.
    std::advance(it, static_cast<long>(rng_() % model_.size()));
    Entry e = *it;
    ASSERT_TRUE(cdx_->deleteKey(tag_, e.first, e.second)) << e.first << " " << e.second;
    model_.erase(it);
  }

  void doDeleteMissing() {
    std::string k = randomKey();
    // Recnos above 5000 are never inserted by doInsert, so the delete must fail.
    uint32_t r = 5001 + rng_() % 100;
    EXPECT_FALSE(cdx_->deleteKey(tag_, k, r));
  }

  void checkWalks() {
    std::vector<Entry> want = ordered();
    std::vector<Entry> got;
    auto c = cdx_->cursor(tag_);
    for (bool more = c.first(); more; more = c.next()) {
      got.emplace_back(std::string(c.key()), c.recno());
      // Stops a cursor that runs past the expected count instead of looping.
      ASSERT_LE(got.size(), want.size());
    }
    ASSERT_EQ(got, want);
    EXPECT_TRUE(c.eof());
    got.clear();
    for (bool more = c.last(); more; more = c.prev()) {
      got.emplace_back(std::string(c.key()), c.recno());
      ASSERT_LE(got.size(), want.size());
    }
    std::reverse(got.begin(), got.end());
    ASSERT_EQ(got, want);
    EXPECT_TRUE(c.bof());
    EXPECT_EQ(cdx_->keyCount(tag_), want.size());
    std::vector<Entry> physical;
    std::string problem;
    // verifyTag reports entries in ascending key and recno order whatever the tag's direction, so
    // it is compared with the set and not with ordered().
    ASSERT_TRUE(cdx_->verifyTag(tag_, physical, problem)) << problem;
    EXPECT_EQ(physical, std::vector<Entry>(model_.begin(), model_.end()));
  }

  void checkSeeks() {
    std::vector<Entry> list = ordered();
    bool desc = GetParam().descending;
    for (int i = 0; i < 20; ++i) {
      // A prefix of one to three characters, which can include pad spaces.
      std::string p = randomKey().substr(0, 1 + rng_() % 3);
      bool soft = rng_() % 2, last = rng_() % 2;
      auto cmp = [&](const Entry& e) { return std::memcmp(e.first.data(), p.data(), p.size()); };
      auto firstMatch = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return cmp(e) == 0; });
      auto lastMatch = std::find_if(list.rbegin(), list.rend(), [&](const Entry& e) { return cmp(e) == 0; });
      bool found = firstMatch != list.end();
      // The soft seek target is the first entry after the prefix in cursor order: on an ascending
      // list AA, AB, BA the prefix AC lands on BA; on descending tags it is the first entry that
      // compares lower.
      auto softPos = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
        int c = cmp(e);
        return c == 0 || (desc ? c < 0 : c > 0);
      });
      auto c = cdx_->cursor(tag_);
      ASSERT_EQ(c.seek(p, soft, last), found) << p;
      if (found) {
        // With last set, the seek must land on the final match in cursor order instead of the
        // first.
        const Entry& e = last ? *lastMatch : *firstMatch;
        EXPECT_EQ(std::string(c.key()), e.first);
        EXPECT_EQ(c.recno(), e.second);
      } else if (soft && softPos != list.end()) {
        EXPECT_EQ(std::string(c.key()), softPos->first) << p;
        EXPECT_EQ(c.recno(), softPos->second);
      } else {
        EXPECT_TRUE(c.eof()) << p;
      }
    }
  }

  void checkKeyNumbers() {
    std::vector<Entry> list = ordered();
    auto c = cdx_->cursor(tag_);
    // Key numbers are 1-based, so 0 and size+1 are both out of range.
    EXPECT_FALSE(c.gotoKeyNumber(0));
    EXPECT_FALSE(c.gotoKeyNumber(list.size() + 1));
    if (list.empty()) return;
    for (int i = 0; i < 10; ++i) {
      uint64_t n = 1 + rng_() % list.size();
      ASSERT_TRUE(c.gotoKeyNumber(n));
      EXPECT_EQ(std::string(c.key()), list[n - 1].first);
      EXPECT_EQ(c.recno(), list[n - 1].second);
      EXPECT_EQ(c.keyNumber(), n);
      const Entry& e = list[rng_() % list.size()];
      ASSERT_TRUE(c.gotoKey(e.first, e.second));
      // The key number after gotoKey is the entry's 1-based position in cursor order.
      EXPECT_EQ(c.keyNumber(), static_cast<uint64_t>(std::find(list.begin(), list.end(), e) - list.begin()) + 1);
    }
  }

  // A cursor keeps its place across a change made through the same file.
  void checkCursorSurvivesChange() {
    // Needs at least two entries, so there is a place to move from.
    if (model_.size() < 2) return;
    std::vector<Entry> before = ordered();
    const Entry at = before[rng_() % before.size()];
    auto c = cdx_->cursor(tag_);
    ASSERT_TRUE(c.gotoKey(at.first, at.second));
    // The change may delete the cursor's own entry or insert one right after it.
    if (rng_() % 2) doInsert(); else doDelete();
    std::vector<Entry> after = ordered();
    bool desc = GetParam().descending;
    // First entry after at in the new cursor order, comparing key and then recno; next must land
    // on it.
    auto successor = std::find_if(after.begin(), after.end(), [&](const Entry& e) {
      return desc ? e < at : at < e;
    });
    bool moved = c.next();
    if (successor == after.end()) {
      EXPECT_FALSE(moved);
    } else {
      ASSERT_TRUE(moved);
      EXPECT_EQ(std::string(c.key()), successor->first);
      EXPECT_EQ(c.recno(), successor->second);
    }
  }

  files::FileSystem fs_;
  std::string folder_, path_;
  std::unique_ptr<CdxFile> cdx_;
  int tag_ = -1;
  std::set<Entry> model_;
  // Fixed seed, so every case replays the same operations.
  std::mt19937 rng_{12345};
};

TEST_P(CdxModelTest, RandomOperationsMatchModel) {
  const int ops = GetParam().keyLength >= 120 ? 1200 : 3000;  // deep trees cost more per step
  for (int op = 1; op <= ops; ++op) {
    unsigned r = rng_() % 100;
    // Mix: 60% inserts, 30% deletes, 5% deletes of absent entries, and 5% cursor checks across a
    // change.
    if (r < 60)
      doInsert();
    else if (r < 90)
      doDelete();
    else if (r < 95)
      doDeleteMissing();
    else
      checkCursorSurvivesChange();
    // An ASSERT inside a helper only leaves that helper, so the test stops here instead.
    if (HasFatalFailure()) return;
    if (op % 600 == 0) {
      checkWalks();
      checkSeeks();
      checkKeyNumbers();
      if (HasFatalFailure()) return;
    }
  }
  // Empty it completely, then fill again.
  while (!model_.empty()) doDelete();
  checkWalks();
  for (int i = 0; i < 300; ++i) doInsert();
  checkWalks();
  checkSeeks();
}

TEST_P(CdxModelTest, BulkBuildThenInserts) {
  if (GetParam().unique) {
    // Unique tags keep only the first recno drawn for each key.
    for (int i = 0; i < 2000; ++i) {
      std::string k = randomKey();
      if (!keyPresent(k)) model_.insert(Entry{k, static_cast<uint32_t>(i + 1)});
    }
  } else {
    for (int i = 0; i < 2000; ++i) model_.insert(Entry{randomKey(), static_cast<uint32_t>(1 + rng_() % 5000)});
  }
  // The feed is in ascending key and recno order.
  std::vector<Entry> feed(model_.begin(), model_.end());
  if (GetParam().unique) {  // the builder must drop later entries of the same key
    // Repeats the last key with a new recno, one past the last entry's.
    feed.push_back(Entry{feed.back().first, feed.back().second + 1});
  }
  size_t i = 0;
  ASSERT_TRUE(cdx_->buildTag(tag_, [&](std::string& k, uint32_t& r) {
    // Returning false ends the build.
    if (i == feed.size()) return false;
    k = feed[i].first;
    r = feed[i].second;
    ++i;
    return true;
  }));
  checkWalks();
  checkSeeks();
  checkKeyNumbers();
  for (int op = 0; op < 800; ++op) {
    // Two inserts for every delete, on average.
    if (rng_() % 3) doInsert(); else doDelete();
    if (HasFatalFailure()) return;
  }
  checkWalks();
  checkSeeks();
  checkKeyNumbers();
}

// Key lengths 120 and 240 put few keys in each node, and 300 falls in the long key range the tests
// cover with in-memory tags.
const ModelCase kCases[] = {
    {"ascending_mem", 12, false, false, false, 1024},
    {"ascending_disk", 12, false, false, true, 1024},
    {"descending", 12, false, true, false, 1024},
    {"unique", 12, true, false, false, 1024},
    {"unique_descending", 12, true, true, true, 1024},
    {"tiny_cache", 12, false, false, false, 3},
    {"no_cache_disk", 6, false, false, true, 0},
    {"long_keys", 120, false, false, false, 16},
    {"longest_page_keys", 240, false, true, false, 64},
    {"memory_tag", 300, false, false, false, 1024},
    {"memory_tag_unique_desc", 300, true, true, false, 1024},
};

INSTANTIATE_TEST_SUITE_P(Cases, CdxModelTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::dbf
