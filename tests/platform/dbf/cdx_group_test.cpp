// Tests that key changes held in one update leave the index file byte for byte
// as the same changes made one update each, or with no update at all: the
// nodes changed in place and encoded once per flush write the same pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf/cdx_file.h"
#include "platform/files/filesystem.h"

namespace kob::dbf {
namespace {

using Entry = std::pair<std::string, uint32_t>;

// One key change in a script: tag indexes the script's tags in their listed order, and insert
// false means a delete of the same key and recno.
struct Op {
  int tag;
  bool insert;
  std::string key;
  uint32_t recno;
};

// A named list of tags to create and the key changes to apply to them, in order.
struct Script {
  const char* name;
  std::vector<TagInfo> tags;
  std::vector<Op> ops;
};

// NoUpdate applies changes with no lock or update at all, UpdatePerChange wraps each change in its
// own lock and update, and OneUpdate wraps the whole script in a single one.
enum class Way { NoUpdate, UpdatePerChange, OneUpdate };

// The tag's name doubles as its key expression.
TagInfo tagOf(const char* name, char type, uint16_t keyLength) {
  TagInfo t;
  t.name = name;
  t.keyExpr = name;
  t.keyType = type;
  t.keyLength = keyLength;
  return t;
}

// Fills the first 1 to length characters with random capital letters and leaves the rest as pad;
// for example length 3 gives keys of one, two or three letters.
std::string randomKey(std::mt19937& rng, size_t length, char pad) {
  std::string k(length, pad);
  const size_t used = 1 + rng() % length;
  for (size_t i = 0; i < used; ++i) k[i] = static_cast<char>('A' + rng() % 26);
  return k;
}

// Appends in rising order on three tags of each pad byte: the usual case.
Script ascending() {
  // The character tag pads with spaces and the other two with zero bytes.
  Script s{"ascending", {tagOf("CODICE", 'C', 10), tagOf("IMPORTO", 'N', 8), tagOf("DATA", 'D', 16)}, {}};
  for (uint32_t r = 1; r <= 6000; ++r) {
    char code[16], amount[16], date[24];
    // Dividing by three gives each code three consecutive records, so the first tag holds repeated
    // keys.
    std::snprintf(code, sizeof code, "C%06u", r / 3);
    std::snprintf(amount, sizeof amount, "%08u", r * 7);
    // Both numbers rise with r, so every tag receives its keys in rising order.
    std::snprintf(date, sizeof date, "2026%04u%04u", r / 50, r % 50);
    std::string c = code, a = amount, d = date;
    c.resize(10, ' ');
    a.resize(8, '\0');
    d.resize(16, '\0');
    s.ops.push_back({0, true, c, r});
    s.ops.push_back({1, true, a, r});
    s.ops.push_back({2, true, d, r});
  }
  return s;
}

// Long random keys on two tags: more pages change than one flush holds.
Script randomLong() {
  // Fixed seed, so every run and every way gets the same keys.
  Script s{"random_long", {tagOf("DESCR", 'C', 60), tagOf("NOTE", 'C', 48)}, {}};
  std::mt19937 rng(7);
  for (uint32_t r = 1; r <= 16000; ++r) {
    s.ops.push_back({0, true, randomKey(rng, 60, ' '), r});
    s.ops.push_back({1, true, randomKey(rng, 48, ' '), r});
  }
  return s;
}

// Inserts with repeated keys, then erases of most of them (emptied leaves,
// a shrinking root) and inserts again.
Script mixed() {
  // Keys of at most three letters padded to 12 repeat often on the first tag; the second tag pads
  // with zero bytes.
  Script s{"mixed", {tagOf("CONTO", 'C', 12), tagOf("SALDO", 'N', 9)}, {}};
  std::mt19937 rng(11);
  std::vector<Op> live;
  for (uint32_t r = 1; r <= 5000; ++r) {
    std::string k = randomKey(rng, 3, ' ');
    k.resize(12, ' ');
    std::string n = randomKey(rng, 9, '\0');
    live.push_back({0, true, k, r});
    live.push_back({1, true, n, r});
  }
  // The 10000 inserts run first; the shuffled copy then picks which entries go.
  s.ops = live;
  std::shuffle(live.begin(), live.end(), rng);
  // The first 90% of the shuffled list, 9000 entries, are erased.
  for (size_t i = 0; i < live.size() * 9 / 10; ++i) s.ops.push_back({live[i].tag, false, live[i].key, live[i].recno});
  // These 800 are taken from the erased part of the list, so each one is absent when it is
  // inserted again.
  for (size_t i = 0; i < 800; ++i) s.ops.push_back({live[i].tag, true, live[i].key, live[i].recno});
  return s;
}

// The parameter is a function that builds the script, so each test builds its own copy.
class CdxGroupTest : public ::testing::TestWithParam<Script (*)()> {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_cdxg_XXXXXX").string();
    // Each test gets a fresh temporary folder, removed in TearDown.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    folder_ = tmpl;
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Runs the script one way into its own file; returns the file's bytes.
  std::string run(const Script& s, Way way, std::vector<std::set<Entry>>& model) {
    // One file per way, so the three runs sit side by side in the folder.
    const std::string path = folder_ + "/way" + std::to_string(static_cast<int>(way)) + ".cdx";
    Ref<ErrorObject> err;
    auto f = CdxFile::create(fs_, path, err);
    EXPECT_TRUE(f) << (err ? err->description : "");
    // An empty result fails the size check in the test.
    if (!f) return {};
    for (const TagInfo& t : s.tags) EXPECT_GE(f->addTag(t), 0);
    // Resets the caller's model, so one vector can serve all three runs.
    model.assign(s.tags.size(), {});
    // Short-circuit: no update is begun when the lock fails, and end does not unlock when
    // endUpdate fails.
    auto begin = [&] { return f->lockForWrite(true) && f->beginUpdate("intent"); };
    auto end = [&] { return f->endUpdate() && f->unlock(); };
    if (way == Way::OneUpdate) { EXPECT_TRUE(begin()); }
    for (const Op& op : s.ops) {
      if (way == Way::UpdatePerChange) { EXPECT_TRUE(begin()); }
      const bool done = op.insert ? f->insertKey(op.tag, op.key, op.recno) : f->deleteKey(op.tag, op.key, op.recno);
      EXPECT_TRUE(done) << (f->lastError() ? f->lastError()->description : "");
      if (op.insert)
        model[static_cast<size_t>(op.tag)].emplace(op.key, op.recno);
      else
        model[static_cast<size_t>(op.tag)].erase({op.key, op.recno});
      if (way == Way::UpdatePerChange) { EXPECT_TRUE(end()); }
    }
    if (way == Way::OneUpdate) { EXPECT_TRUE(end()); }
    // Each tag's stored entries must equal its model, sorted by key and then recno.
    for (size_t t = 0; t < s.tags.size(); ++t) {
      std::vector<Entry> entries;
      std::string problem;
      EXPECT_TRUE(f->verifyTag(static_cast<int>(t), entries, problem)) << problem;
      EXPECT_EQ(entries, std::vector<Entry>(model[t].begin(), model[t].end())) << "tag " << t;
    }
    // Drops the CdxFile before the file is read, so the bytes read are those left on disk.
    f.reset();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  files::FileSystem fs_;
  std::string folder_;
};

TEST_P(CdxGroupTest, OneUpdateWritesTheSameBytesAsEachChangeByItself) {
  const Script s = GetParam()();
  std::vector<std::set<Entry>> model;
  const std::string alone = run(s, Way::NoUpdate, model);
  const std::string each = run(s, Way::UpdatePerChange, model);
  const std::string grouped = run(s, Way::OneUpdate, model);
  // A file this small would make the byte comparison prove little, and an empty string here means
  // a run failed to create its file.
  ASSERT_GT(alone.size(), 4096u) << s.name;
  ASSERT_EQ(alone.size(), each.size()) << s.name;
  ASSERT_EQ(alone.size(), grouped.size()) << s.name;
  // ASSERT_EQ stops at the first differing byte and reports its offset.
  for (size_t i = 0; i < alone.size(); ++i) {
    ASSERT_EQ(alone[i], each[i]) << s.name << ": one update per change differs at byte " << i;
    ASSERT_EQ(alone[i], grouped[i]) << s.name << ": one update for all differs at byte " << i;
  }
}

// Calls each script function once more, only to name the test after it.
INSTANTIATE_TEST_SUITE_P(Scripts, CdxGroupTest, ::testing::Values(&ascending, &randomLong, &mixed),
                         [](const auto& info) { return std::string(info.param().name); });

}  // namespace
}  // namespace kob::dbf
