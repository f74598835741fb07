// Shared reads and grouped writes of the table engine: a scan of a shared
// table that nobody writes reads the file in blocks, not once per row; what
// another workstation writes (through the engine, or left by a writer stopped
// before its stamp) is seen; the record cache keeps a working set whose
// blocks would share one slot of a direct-mapped cache; the rows of a group
// make one update of the index file, its pages written once; the memos of a
// table locked whole move the memo header once.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dbf_fixture.h"
#include "platform/dbf/record_cache.h"
#include "platform/dbf/update_steps.h"

namespace kob::dbf {
namespace {

// Read system calls made by this process so far (/proc/self/io).
long readCalls() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long value = 0;
  while (in >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

int marksCleared = 0;
void countMarks(UpdateStep step) {
  if (step == UpdateStep::BeforeMarkCleared) ++marksCleared;
}

class SharedReadTest : public testing::DbfTest {
 protected:
  SharedReadTest() {
    registerLanguageFunctions(other);
    registerTableFunctions(other);
  }
  // A table of `rows` records (CODE "K<n>", N = n) with a tag on CODE.
  std::string makeTable(uint32_t rows) {
    std::string path = tmp.file("shared.dbf");
    EXPECT_TRUE(areas().create(path, {{"CODE", 'C', 8, 0}, {"N", 'N', 8, 0}}));
    WorkArea* wa = areas().use(path, "", true, false);
    for (uint32_t r = 1; r <= rows; ++r) {
      wa->append(true);
      wa->put(0, Value::text("K" + std::to_string(r)));
      wa->put(1, Value::number(r));
    }
    IndexRequest s;
    s.key = "code";
    EXPECT_TRUE(wa->createIndex(s));
    areas().closeAll();
    areas().defineIndex(Table::indexPath(path), {{"SHARED", "code", "", false, false}});
    other.service<WorkAreas>().defineIndex(Table::indexPath(path), {{"SHARED", "code", "", false, false}});
    return path;
  }
  double sum(WorkArea& wa) {
    double total = 0;
    for (wa.goTop(); !wa.eof(); wa.skip(1)) total += wa.get(1).asNumber();
    return total;
  }
  Runtime other;
};

TEST_F(SharedReadTest, AScanOfAnUnchangedSharedTableReadsInBlocks) {
  const uint32_t rows = 4000;
  const std::string path = makeTable(rows);
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  const double want = rows * (rows + 1) / 2.0;
  for (int order : {0, 1}) {
    wa->setOrder(order);
    const long before = readCalls();
    ASSERT_GE(before, 0);
    EXPECT_DOUBLE_EQ(sum(*wa), want);
    const long reads = readCalls() - before;
    EXPECT_LT(reads, static_cast<long>(rows / 20)) << "order " << order << ": " << reads << " reads for " << rows << " rows";
  }
}

TEST_F(SharedReadTest, WhatAnotherWorkstationWritesIsSeen) {
  const std::string path = makeTable(300);
  WorkArea* a = areas().use(path, "", false, false);
  WorkArea* b = other.service<WorkAreas>().use(path, "", false, false);
  ASSERT_TRUE(a && b);
  const double first = sum(*a);  // a's cache holds every record now
  ASSERT_TRUE(b->lockRecord(7, true));
  b->goTo(7);
  b->put(1, Value::number(1007));
  ASSERT_TRUE(b->unlock(0));
  ASSERT_TRUE(b->append(true));
  b->put(0, Value::text("NEW"));
  b->put(1, Value::number(5));
  ASSERT_TRUE(b->unlock(0));
  EXPECT_DOUBLE_EQ(sum(*a), first + 1000 + 5);
  a->goTo(7);
  EXPECT_DOUBLE_EQ(a->get(1).asNumber(), 1007);
  a->setOrder(1);
  EXPECT_TRUE(a->seek(Value::text("NEW"), false, false));
  EXPECT_EQ(a->recno(), 301u);
}

// A writer stopped after its record reached the file and before it stamped
// the header: the record, once locked, is read from the file.
TEST_F(SharedReadTest, ALockedRecordIsReadFromTheFile) {
  const std::string path = makeTable(50);
  WorkArea* a = areas().use(path, "", false, false);
  ASSERT_TRUE(a);
  sum(*a);
  a->goTo(1);
  const int n = a->table().layout().fieldIndex("N");
  const size_t at = a->table().layout().headerLength() + 9 * a->table().layout().recordLength() + 1 +
                    a->table().layout().fields()[static_cast<size_t>(n)].offset - 1;
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f << "     999";
  }
  ASSERT_TRUE(a->lockRecord(10, true));
  a->goTo(10);
  EXPECT_DOUBLE_EQ(a->get(1).asNumber(), 999);
  ASSERT_TRUE(a->unlock(0));
}

// The blocks 0, 64, 128 and 192 share one slot of a direct-mapped cache of 64
// slots: a cache with room for them keeps them all, the least recent going
// first when it is full.
TEST(RecordCacheTest, KeepsTheWorkingSetAndDropsTheLeastRecent) {
  const size_t len = 100;
  RecordCache cache(len, 4 * RecordCache::kBlockBytes);
  ASSERT_EQ(cache.maxBlocks(), 4u);
  const size_t per = cache.perBlock();
  auto recordOf = [&](uint64_t block) { return static_cast<uint32_t>(block * per + 1); };
  for (uint64_t b : {0, 64, 128, 192}) cache.store(b, std::string(per * len, static_cast<char>('a' + b / 64)));
  for (uint64_t b : {0, 64, 128, 192}) {
    const char* hit = cache.find(recordOf(b));
    ASSERT_TRUE(hit) << b;
    EXPECT_EQ(*hit, static_cast<char>('a' + b / 64));
  }
  cache.find(recordOf(0));  // block 64 is now the least recent
  cache.store(256, std::string(per * len, 'z'));
  EXPECT_FALSE(cache.find(recordOf(64)));
  EXPECT_TRUE(cache.find(recordOf(0)));
  EXPECT_TRUE(cache.find(recordOf(256)));
}

// What the cache holds after walks over blocks 0..blocks-1, `passes` times in
// the same order, each block read (reserve + store) where it is not found.
struct Walk {
  size_t misses = 0;      // on the last pass
  size_t held = 0;        // blocks held at the end
  bool sound = true;      // every block found holds its own bytes
};
Walk walk(RecordCache& cache, uint64_t blocks, int passes) {
  const size_t len = 100, per = cache.perBlock();
  Walk w;
  for (int pass = 0; pass < passes; ++pass) {
    w.misses = 0;
    for (uint64_t b = 0; b < blocks; ++b) {
      const uint32_t first = static_cast<uint32_t>(b * per + 1);
      const char* hit = cache.find(first);
      if (!hit) {
        ++w.misses;
        char* buf = cache.reserve(b);
        std::memset(buf, static_cast<int>('A' + b % 26), per * len);
        cache.store(b, per * len);
        hit = cache.find(first + static_cast<uint32_t>(per - 1));
      }
      w.sound = w.sound && hit && *hit == static_cast<char>('A' + b % 26);
    }
  }
  w.held = cache.blocks();
  return w;
}

// A walk that never comes back to a block (a scan in record order) reads into
// the few buffers the cache starts with, however large the table and the
// setting; a walk that comes back grows the cache until its working set is
// held, never past the setting.
TEST(RecordCacheTest, TakesTheMemoryOnlyOfAWalkThatComesBack) {
  const size_t len = 100;
  struct Case {
    uint64_t blocks;
    int passes;
    size_t maxHeld;       // blocks held at most at the end
    size_t lastMisses;    // misses of the last pass
  };
  const size_t full = 64;
  for (const Case& c : {Case{1000, 1, RecordCache::kStartBlocks, 1000},  // one pass in record order
                        Case{40, 3, 40, 0},                             // a working set within the setting
                        Case{full - 4, 4, full - 4, 0},
                        Case{200, 3, full, 200}}) {                     // larger than the setting: LRU thrash, bounded
    RecordCache cache(len, full * RecordCache::kBlockBytes);
    ASSERT_EQ(cache.maxBlocks(), full);
    const Walk w = walk(cache, c.blocks, c.passes);
    EXPECT_TRUE(w.sound) << c.blocks;
    EXPECT_LE(w.held, c.maxHeld) << c.blocks;
    EXPECT_EQ(w.misses, c.lastMisses) << c.blocks;
    EXPECT_LE(cache.room(), full) << c.blocks;
  }
}

// A walk that will come back, as its caller knows, takes the whole room at
// once: its first pass in record order keeps every block the setting
// allows, and a second pass finds them all; more blocks than the setting
// still thrash within it.
TEST(RecordCacheTest, AWalkToComeBackKeepsItsBlocksFromTheFirstPass) {
  const size_t full = 64;
  struct Case {
    uint64_t blocks;
    size_t held;          // blocks held after the first pass
    size_t secondMisses;  // misses of a second pass
  };
  for (const Case& c : {Case{40, 40, 0}, Case{full, full, 0}, Case{200, full, 200}}) {
    RecordCache cache(100, full * RecordCache::kBlockBytes);
    cache.takeAllRoom();
    EXPECT_EQ(cache.room(), full);
    const Walk first = walk(cache, c.blocks, 1);
    EXPECT_EQ(first.held, c.held) << c.blocks;
    const Walk second = walk(cache, c.blocks, 1);
    EXPECT_EQ(second.misses, c.secondMisses) << c.blocks;
    EXPECT_TRUE(first.sound && second.sound) << c.blocks;
  }
}

// A block whose read failed (reserved, never stored) is not found, and its
// buffer serves the next read.
TEST(RecordCacheTest, AReadThatFailedLeavesNothingCached) {
  const size_t len = 100;
  RecordCache cache(len, 8 * RecordCache::kBlockBytes);
  const size_t per = cache.perBlock();
  cache.store(3, std::string(per * len, 'a'));
  std::memset(cache.reserve(3), 'b', per * len);  // the read of block 3 again fails
  EXPECT_FALSE(cache.find(static_cast<uint32_t>(3 * per + 1)));
  std::memset(cache.reserve(4), 'c', per * len);
  cache.store(4, 10 * len);  // a short read: ten records
  EXPECT_EQ(*cache.find(static_cast<uint32_t>(4 * per + 10)), 'c');
  EXPECT_FALSE(cache.find(static_cast<uint32_t>(4 * per + 11)));
  EXPECT_EQ(cache.blocks(), 1u);
}

// The setting sizes the cache of every table opened.
TEST_F(SharedReadTest, TheRecordCacheIsSizedByTheSetting) {
  const std::string path = makeTable(10);
  rt.settings().recordMemoryKiB = 256;
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().recordCacheBytes(), 256u * 1024);
  areas().closeAll();
  rt.settings().recordMemoryKiB = 16384;
  wa = areas().use(path, "", false, false);
  EXPECT_EQ(wa->table().recordCacheBytes(), 16384u * 1024);
}

// An open reads the index file's header, its tag directory and the headers
// of its tags in one read, however many tags it has; the tags are all there.
TEST_F(SharedReadTest, AnOpenReadsTheIndexHeadersAtOnce) {
  const std::string path = tmp.file("tags.dbf");
  ASSERT_TRUE(areas().create(path, {{"CODE", 'C', 8, 0}, {"N", 'N', 8, 0}}));
  WorkArea* wa = areas().use(path, "", true, false);
  ASSERT_TRUE(wa && wa->append(true));
  wa->put(0, Value::text("K1"));
  wa->put(1, Value::number(7));
  std::vector<TagDefinition> defs;
  for (int t = 1; t <= 8; ++t) {
    IndexRequest s;
    s.tag = "T" + std::to_string(t);
    s.key = t % 2 ? "code" : "n";
    ASSERT_TRUE(wa->createIndex(s));
    defs.push_back({s.tag, s.key, "", false, false});
  }
  areas().closeAll();
  areas().defineIndex(Table::indexPath(path), defs);
  const long before = readCalls();
  ASSERT_GE(before, 0);
  wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  const long reads = readCalls() - before;
  // The table's header, the index file's first pages, the index mark under
  // its lock and the first records (the sanitizers read a little too); a
  // read for each tag's header would add eight.
  EXPECT_LT(reads, 8) << reads << " reads for an open with 8 tags";
  EXPECT_EQ(wa->orderCount(), 8);
  wa->setOrder(8);
  EXPECT_TRUE(wa->seek(Value::number(7), false, false));
  wa->setOrder(7);
  EXPECT_TRUE(wa->seek(Value::text("K1"), false, false));
}

// Rows written as one group: one update of the index file (its mark cleared
// once), every row found through the tag, the tag sound.
TEST_F(SharedReadTest, AGroupOfRowsIsOneIndexUpdate) {
  const std::string path = makeTable(20);
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  ASSERT_TRUE(wa->lockFile());
  marksCleared = 0;
  setUpdateStepHook(countMarks);
  wa->table().beginWrites();
  for (uint32_t r = 1; r <= 5; ++r) {
    wa->goTo(r);
    wa->put(0, Value::text("G" + std::to_string(r)));
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, Value::text("A" + std::to_string(i)));
  }
  Ref<ErrorObject> err;
  ASSERT_TRUE(wa->table().flush(err));
  ASSERT_TRUE(wa->table().endWrites(err));
  setUpdateStepHook(nullptr);
  ASSERT_TRUE(wa->unlock(0));
  EXPECT_EQ(marksCleared, 1);
  wa->setOrder(1);
  for (const char* key : {"G1", "G3", "G5", "A0", "A2", "K6", "K20"}) EXPECT_TRUE(wa->seek(Value::text(key), false, false)) << key;
  for (const char* key : {"K3", "K5"}) EXPECT_FALSE(wa->seek(Value::text(key), false, false)) << key;
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
}

// Write system calls made by this process so far (/proc/self/io).
long writeCalls() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long value = 0;
  while (in >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

// A group of new rows under the table's lock writes the same few times
// however many rows it has: their intents (together), their records
// (together), the index pages, the mark, the count and the stamp, once.
TEST_F(SharedReadTest, AGroupWritesItsIndexPagesOnce) {
  const std::string path = makeTable(20);
  WorkArea* wa = areas().use(path, "", false, false);
  WorkArea* b = other.service<WorkAreas>().use(path, "", false, false);
  ASSERT_TRUE(wa && b);
  ASSERT_TRUE(wa->lockFile());
  constexpr int kRows = 50;
  const long before = writeCalls();
  ASSERT_GE(before, 0);
  wa->table().beginWrites();
  wa->goTo(3);
  wa->put(1, Value::number(333));
  for (int i = 0; i < kRows; ++i) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, Value::text("N" + std::to_string(i)));
    wa->put(1, Value::number(1000 + i));
  }
  Ref<ErrorObject> err;
  ASSERT_TRUE(wa->table().flush(err));
  ASSERT_TRUE(wa->table().endWrites(err));
  const long writes = writeCalls() - before;
  // About 13 (the sanitizers write to pipes of their own too); a record or
  // an intent written by itself, or the index pages of each row, would add
  // one or several a row.
  EXPECT_LT(writes, 30) << writes << " writes for " << kRows + 1 << " rows";
  ASSERT_TRUE(wa->unlock(0));
  b->goTo(3);
  EXPECT_DOUBLE_EQ(b->get(1).asNumber(), 333);
  EXPECT_EQ(b->table().recCount(), 20u + kRows);
  b->setOrder(1);
  for (int i = 0; i < kRows; ++i) {
    ASSERT_TRUE(b->seek(Value::text("N" + std::to_string(i)), false, false)) << i;
    EXPECT_DOUBLE_EQ(b->get(1).asNumber(), 1000 + i);
  }
  EXPECT_EQ(b->verify(), std::vector<std::string>{});
}

// A group's new records beyond what it holds in memory go to the file on the
// way, but their count waits for the group's end: another workstation sees
// none of them until then, and all of them, in step with the tag, after.
TEST_F(SharedReadTest, ALargeGroupShowsItsRowsOnlyAtItsEnd) {
  const std::string path = tmp.file("large.dbf");
  std::vector<FieldDef> fields = {{"CODE", 'C', 8, 0}};
  for (int f = 0; f < 15; ++f) fields.push_back({"F" + std::to_string(f), 'C', 250, 0});
  ASSERT_TRUE(areas().create(path, fields));
  const std::vector<TagDefinition> defs = {{"CODES", "code", "", false, false}};
  WorkArea* wa = areas().use(path, "", true, false);
  IndexRequest s;
  s.tag = "CODES";
  s.key = "code";
  ASSERT_TRUE(wa && wa->createIndex(s));
  areas().closeAll();
  areas().defineIndex(Table::indexPath(path), defs);
  other.service<WorkAreas>().defineIndex(Table::indexPath(path), defs);
  wa = areas().use(path, "", false, false);
  WorkArea* b = other.service<WorkAreas>().use(path, "", false, false);
  ASSERT_TRUE(wa && b && wa->lockFile());
  constexpr uint32_t kRows = 1500;  // some 5.6 MiB
  wa->table().beginWrites();
  for (uint32_t r = 1; r <= kRows; ++r) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, Value::text("C" + std::to_string(r)));
    wa->put(1 + static_cast<int>(r % 15), Value::text(std::string(250, static_cast<char>('a' + r % 26))));
  }
  Ref<ErrorObject> err;
  ASSERT_TRUE(wa->table().flush(err));
  EXPECT_GT(std::filesystem::file_size(path), 4u << 20) << "part of the rows went to the file";
  EXPECT_EQ(b->table().recCount(), 0u);
  ASSERT_TRUE(wa->table().endWrites(err));
  ASSERT_TRUE(wa->unlock(0));
  EXPECT_EQ(b->table().recCount(), kRows);
  b->setOrder(1);
  for (uint32_t r : {1u, 700u, 1100u, kRows}) {
    ASSERT_TRUE(b->seek(Value::text("C" + std::to_string(r)), false, false)) << r;
    EXPECT_EQ(b->recno(), r);
    EXPECT_EQ(b->text("F" + std::to_string(r % 15)), std::string(250, static_cast<char>('a' + r % 26))) << r;
  }
  EXPECT_EQ(b->verify(), std::vector<std::string>{});
}

// Under the table's lock the memo blocks are taken without the allocation
// lock and the memo file's header is written once, when the lock goes: it
// then points at the end of the file, and another workstation's memos come
// after.
TEST_F(SharedReadTest, MemosOfALockedTableMoveTheHeaderOnce) {
  const std::string path = tmp.file("memos.dbf");
  ASSERT_TRUE(areas().create(path, {{"CODE", 'C', 8, 0}, {"NOTE", 'M', 10, 0}}));
  WorkArea* wa = areas().use(path, "", false, false);
  WorkArea* b = other.service<WorkAreas>().use(path, "", false, false);
  ASSERT_TRUE(wa && b);
  const std::string fpt = Table::memoPath(Table::tablePath(path));
  auto nextFree = [&] {
    std::ifstream in(fpt, std::ios::binary);
    unsigned char h[4] = {};
    in.read(reinterpret_cast<char*>(h), 4);
    return uint64_t{h[0]} << 24 | uint64_t{h[1]} << 16 | uint64_t{h[2]} << 8 | h[3];
  };
  const uint64_t empty = nextFree();
  const std::vector<std::string> notes = {"breve", std::string(6000, 'x'), std::string(700, 'y')};
  ASSERT_TRUE(wa->lockFile());
  wa->table().beginWrites();
  for (size_t i = 0; i < notes.size(); ++i) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, Value::text("R" + std::to_string(i)));
    wa->put(1, Value::text(notes[i]));
  }
  Ref<ErrorObject> err;
  ASSERT_TRUE(wa->table().flush(err));
  ASSERT_TRUE(wa->table().endWrites(err));
  EXPECT_EQ(nextFree(), empty) << "the header waits for the lock to go";
  ASSERT_TRUE(wa->unlock(0));
  EXPECT_EQ(nextFree() * 1024, std::filesystem::file_size(fpt)) << "the header points at the end of the file (blocks of 1024)";
  ASSERT_TRUE(b->append(true));
  b->put(0, Value::text("R3"));
  b->put(1, Value::text("dopo"));
  ASSERT_TRUE(b->unlock(0));
  const std::vector<std::string> all = {notes[0], notes[1], notes[2], "dopo"};
  for (WorkArea* w : {wa, b})
    for (uint32_t r = 1; r <= 4; ++r) {
      w->goTo(r);
      EXPECT_EQ(w->get(1).asText(), all[r - 1]) << r;
    }
}

}  // namespace
}  // namespace kob::dbf
