// Hostile and damaged files against the table engine: index expressions come
// only from the program, a damaged tag stops navigation with the corruption
// error and refuses the next write, write faults reach the caller with the
// committed records intact, linked and special files are refused, a memo
// counter at the end of the 32-bit range is damage, and a table another
// process holds open cannot be created over.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dbf_fixture.h"
#include "platform/dbf/cdx_store.h"
#include "platform/dbf/table_error.h"
#include "platform/files/file_functions.h"
#include "platform/lang/stdlib.h"

namespace kob::dbf::integrity {
namespace {

uint16_t le16(const std::string& b, size_t o) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8));
}
uint32_t le32(const std::string& b, size_t o) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[o + static_cast<size_t>(i)]);
  return v;
}
void put16(std::string& b, size_t o, uint16_t v) {
  b[o] = static_cast<char>(v & 0xFF);
  b[o + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}
void putBe32(std::string& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The offset of the header of the tag whose key expression is `key`.
size_t tagHeader(const std::string& cdx, const std::string& key) {
  size_t at = cdx.find(key + std::string(1, '\0'));
  EXPECT_NE(at, std::string::npos);
  return at == std::string::npos ? 0 : at - 512;
}

// Rewrites the key expression stored in a tag header (the FOR text after it).
void forgeKey(std::string& cdx, const std::string& key, const std::string& forged) {
  size_t h = tagHeader(cdx, key);
  size_t keyPool = le16(cdx, h + 510);
  std::string forText(cdx.c_str() + h + 512 + keyPool);
  std::string pool = forged + '\0' + forText + '\0';
  ASSERT_LE(pool.size(), 512u);
  std::fill(cdx.begin() + static_cast<long>(h + 512), cdx.begin() + static_cast<long>(h + 1024), '\0');
  cdx.replace(h + 512, pool.size(), pool);
  put16(cdx, h + 510, static_cast<uint16_t>(forged.size() + 1));
  put16(cdx, h + 506, static_cast<uint16_t>(forText.size() + 1));
}

class IntegrityTest : public testing::DbfTest {
 protected:
  IntegrityTest() {
    registerStandardLibrary(rt);
    files::registerFileFunctions(rt);
  }

  // A table of `n` numbered records (NAME "N<i>", COUNTER i, NOTE a memo)
  // with a tag on NAME; closed.
  std::string makeTable(const std::string& name, int n, bool exclusive = true) {
    std::string path = tmp.file(name + ".dbf");
    EXPECT_TRUE(areas().create(path, {{"NAME", 'C', 12, 0}, {"COUNTER", 'N', 8, 0}, {"NOTE", 'M', 10, 0}}));
    WorkArea* wa = areas().use(path, "", exclusive, false);
    for (int i = 1; i <= n; ++i) {
      EXPECT_TRUE(wa->append(true));
      wa->put(0, Value::text("N" + std::to_string(i)));
      wa->put(1, Value::number(i));
      if (i % 100 == 1) wa->put(2, Value::text("memo " + std::to_string(i)));
    }
    IndexRequest s;
    s.tag = "NAMES";
    s.key = "name";
    EXPECT_TRUE(wa->createIndex(s));
    EXPECT_TRUE(areas().closeAll());
    return path;
  }

  // The table at `base` opened again, shared as T, after the fault injected
  // into `target` is lifted and every area closed; null when it cannot be.
  WorkArea* reopenWithoutFault(const std::string& base, const std::string& target) {
    std::error_code ec;
    EXPECT_TRUE(fs().injectWriteFault(target, {}, ec));
    testing::caught([&] { areas().closeAll(); });
    return areas().use(base, "T", false, false);
  }

  // A write of the next holder of the index lock, which finishes an update a
  // fault cut short.
  void writeAsNextIndexHolder(WorkArea& again) {
    ASSERT_TRUE(again.lockRecord(10, true));
    again.goTo(10);
    again.put(1, Value::number(1010));
    ASSERT_TRUE(again.unlock(0));
  }

  // A table at `base` of twenty committed records (NAME "N<i>", COUNTER i,
  // and with `memos` a 300-byte NOTE each) appended under their tag on
  // NAME, open as alias T; null when it could not be made.
  WorkArea* twentyRecords(const std::string& base, bool memos) {
    std::vector<FieldDef> fields = {{"NAME", 'C', 12, 0}, {"COUNTER", 'N', 8, 0}};
    if (memos) fields.push_back({"NOTE", 'M', 10, 0});
    if (!areas().create(base, fields)) return nullptr;
    WorkArea* wa = areas().use(base, "T", false, false);
    IndexRequest s;
    s.key = "name";
    if (!wa || !wa->createIndex(s)) return nullptr;
    for (int i = 1; i <= 20; ++i) {
      if (!wa->append(true)) return nullptr;
      wa->put(0, Value::text("N" + std::to_string(i)));
      wa->put(1, Value::number(i));
      if (memos) wa->put(2, Value::text(std::string(300, static_cast<char>('a' + i % 26))));
      if (!wa->unlock(0)) return nullptr;
    }
    return wa->commit() ? wa : nullptr;
  }
};

// ---- index expressions ----

TEST_F(IntegrityTest, ExpressionsReadFromAnIndexFileAreNeverRun) {
  std::string path = makeTable("forged", 50);
  std::string cdxPath = Table::indexPath(path);
  std::string marker = tmp.file("ran.txt");
  std::string cdx = readFile(cdxPath);
  forgeKey(cdx, "name", "IIF(MEMOWRIT(\"" + marker + "\", \"x\"), name, name)");
  writeFile(cdxPath, cdx);

  // The program's own definition stands; the forged tag differs from it.
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().indexState(), IndexState::Differs);
  EXPECT_EQ(wa->orderCount(), 0);
  ASSERT_TRUE(wa->lockRecord(1, true));
  auto e = testing::caught([&] { wa->put(1, Value::number(99)); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->subCode, sub::kIndexStale);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(areas().closeAll());

  // A runtime that never defined the index reads its tags but keeps none up.
  Runtime stranger;
  registerLanguageFunctions(stranger);
  registerTableFunctions(stranger);
  files::registerFileFunctions(stranger);
  cdx = readFile(cdxPath);
  WorkArea* other = stranger.service<WorkAreas>().use(path, "", true, false);
  ASSERT_TRUE(other);
  ASSERT_EQ(other->orderCount(), 1);
  other->setOrder(1);
  EXPECT_TRUE(other->seek(Value::text("N7"), false, false));
  EXPECT_EQ(other->recno(), 7u);
  for (other->goTop(); !other->eof(); other->skip(1)) {
  }
  auto refused = testing::caught([&] { other->append(true); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->subCode, sub::kIndexOpen);
  EXPECT_TRUE(stranger.service<WorkAreas>().closeAll());
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(readFile(cdxPath), cdx);
}

TEST_F(IntegrityTest, KeysCompileOnlyFromSideEffectFreeFunctions) {
  std::string path = makeTable("pure", 3);
  WorkArea* wa = areas().use(path, "", true, false);
  for (const char* bad : {"IIF(MEMOWRIT('x.txt', 'y'), name, name)", "name := 'a'", "&name", "{|| name}",
                          "FERASE('x') > 0"}) {
    IndexRequest s;
    s.key = bad;
    auto e = testing::caught([&] { wa->createIndex(s); });
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(e->genCode, eg::kSyntax) << bad;
  }
  IndexRequest good;
  good.key = "UPPER(LEFT(name, 3)) + STR(counter, 8)";
  good.forCond = "!DELETED() .and. counter > 1";
  EXPECT_TRUE(wa->createIndex(good));
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
}

// ---- damaged tags found while moving ----

class DamagedTag : public IntegrityTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedTag, NavigationRaisesCorruptionAndTheNextWriteIsRefused) {
  std::string path = makeTable("dmg", 3000);
  std::string cdxPath = Table::indexPath(path);
  std::string cdx = readFile(cdxPath);
  size_t h = tagHeader(cdx, "name");
  uint32_t root = le32(cdx, h);
  if (std::string(GetParam()) == "root past the end") {
    put32(cdx, h, static_cast<uint32_t>(cdx.size() + 512 * 20));
  } else {
    ASSERT_EQ(le16(cdx, root) & 2, 0) << "the root must be an interior page";
    putBe32(cdx, root + 12 + 12 + 4, root);  // the first child is the page itself
  }
  writeFile(cdxPath, cdx);

  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  ASSERT_EQ(wa->table().indexState(), IndexState::Sound);
  ASSERT_EQ(wa->orderCount(), 1);
  wa->setOrder(1);
  for (auto move : {+[](WorkArea& w) { w.goTop(); }, +[](WorkArea& w) { w.goTo(40), w.skip(1); },
                    +[](WorkArea& w) { w.seek(Value::text("N2999"), false, false); }}) {
    auto e = testing::caught([&] { move(*wa); });
    ASSERT_TRUE(e) << GetParam();
    EXPECT_EQ(e->genCode, eg::kCorruption);
    EXPECT_EQ(e->fileName, cdxPath);
  }
  EXPECT_EQ(wa->table().indexState(), IndexState::Damaged);
  // The next write is refused with an error, never dropped in silence.
  wa->setOrder(0);
  wa->goTo(5);
  ASSERT_TRUE(wa->lockRecord(5, true));
  auto w = testing::caught([&] { wa->put(1, Value::number(-1)); });
  ASSERT_TRUE(w);
  EXPECT_EQ(w->subCode, sub::kIndexStale);
  EXPECT_TRUE(areas().closeAll());
  // The file carries the mark: the next open leaves its orders out.
  EXPECT_EQ(readFile(cdxPath)[CdxStore::kMarkerOffset], '\x02');
  WorkArea* again = areas().use(path, "", false, false);
  EXPECT_EQ(again->table().indexState(), IndexState::Damaged);
  again->goTo(5);
  EXPECT_EQ(again->get(1).asNumber(), 5);
}

INSTANTIATE_TEST_SUITE_P(Pages, DamagedTag, ::testing::Values("root past the end", "self-pointing interior page"));

// ---- write faults ----

struct FaultCase {
  const char* file;  // which of the table's files fails
  files::WriteFault::Kind kind;

  // The file of the table at `base` that the case makes fail.
  std::string path(const std::string& base) const {
    const std::string table = Table::tablePath(base);
    if (std::string_view(file) == "dbf") return table;
    return std::string_view(file) == "fpt" ? Table::memoPath(table) : Table::indexPath(table);
  }
};

class WriteFaults : public IntegrityTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteFaults, ReachTheCallerAndLoseNothingCommitted) {
  const FaultCase c = GetParam();
  const std::string base = "mem:faults/t";
  WorkArea* wa = twentyRecords(base, true);
  ASSERT_NE(wa, nullptr);
  const std::string target = c.path(base);
  std::error_code ec;
  ASSERT_TRUE(fs().injectWriteFault(target, {c.kind, 0}, ec));
  // A new record with a memo and an update of a committed one.
  auto e = testing::caught([&] {
    wa->append(true);
    wa->put(0, Value::text("NEW"));
    wa->put(2, Value::text(std::string(5000, 'z')));
    wa->unlock(0);
    wa->goTo(3);
    wa->lockRecord(3, true);
    wa->put(0, Value::text("CHANGED"));
    wa->put(2, Value::text(std::string(4000, 'y')));
    wa->unlock(0);
  });
  ASSERT_TRUE(e) << c.file;
  EXPECT_EQ(e->subsystem, "DBFCDX");
  EXPECT_FALSE(e->description.empty());

  // Every committed record reads back as it was written.
  WorkArea* again = reopenWithoutFault(base, target);
  ASSERT_TRUE(again);
  for (uint32_t r = 1; r <= 20; ++r) {
    again->goTo(r);
    if (r == 3 && again->get(0).asText().substr(0, 7) == "CHANGED") continue;  // the update may have gone in whole
    EXPECT_EQ(again->get(0).asText(), ("N" + std::to_string(r)).append(11 - std::to_string(r).size(), ' ')) << r;
    EXPECT_EQ(again->get(1).asNumber(), r) << r;
    EXPECT_EQ(again->get(2).asText(), std::string(300, static_cast<char>('a' + r % 26))) << r;
  }
  // The indexes are in step with the records, or known not to be.
  if (again->table().indexState() == IndexState::Sound && again->orderCount() == 1) {
    EXPECT_EQ(again->verify(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteFaults,
    ::testing::Values(FaultCase{"dbf", files::WriteFault::FailWrite}, FaultCase{"dbf", files::WriteFault::DiskFull},
                      FaultCase{"dbf", files::WriteFault::ShortWrite}, FaultCase{"fpt", files::WriteFault::FailWrite},
                      FaultCase{"fpt", files::WriteFault::DiskFull}, FaultCase{"fpt", files::WriteFault::ShortWrite},
                      FaultCase{"cdx", files::WriteFault::FailWrite}, FaultCase{"cdx", files::WriteFault::DiskFull},
                      FaultCase{"cdx", files::WriteFault::ShortWrite}));

// A failed write in a group (a row, or the pages at its end) comes back with
// the engine's error; a row the table file refused reads back as it was, and
// the next writer finds the index in step with what the file keeps.
class GroupedWriteFaults : public IntegrityTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GroupedWriteFaults, ComeBackToTheWriter) {
  const FaultCase c = GetParam();
  const std::string base = "mem:groupfaults/t";
  WorkArea* wa = twentyRecords(base, false);
  ASSERT_NE(wa, nullptr);
  const std::string target = c.path(base);
  ASSERT_TRUE(wa->lockFile());
  std::error_code ec;
  ASSERT_TRUE(fs().injectWriteFault(target, {c.kind, 0}, ec));
  Ref<ErrorObject> err;
  Table& t = wa->table();
  t.beginWrites();
  bool ok = true;
  for (uint32_t r : {3u, 4u}) {
    ok = ok && t.go(r, err) && t.put(0, Value::text("G" + std::to_string(r)), err) && t.put(1, Value::number(100 + r), err);
  }
  ok = ok && t.flush(err);
  if (!t.endWrites(err)) ok = false;
  EXPECT_FALSE(ok) << c.file;
  ASSERT_TRUE(err) << c.file;
  EXPECT_EQ(err->subsystem, "DBFCDX");

  WorkArea* again = reopenWithoutFault(base, target);
  ASSERT_TRUE(again);
  for (uint32_t r = 1; r <= 20; ++r) {
    again->goTo(r);
    const bool written = again->get(0).asText().substr(0, 1) == "G";
    EXPECT_TRUE(!written || r == 3 || r == 4) << r;
    EXPECT_EQ(again->get(1).asNumber(), written ? 100 + r : r) << r;
  }
  // A write of the next holder of the index lock finishes the cut update.
  writeAsNextIndexHolder(*again);
  if (HasFatalFailure()) return;
  if (again->table().indexState() == IndexState::Sound && again->orderCount() == 1) {
    EXPECT_EQ(again->verify(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, GroupedWriteFaults,
    ::testing::Values(FaultCase{"dbf", files::WriteFault::FailWrite}, FaultCase{"cdx", files::WriteFault::FailWrite},
                      FaultCase{"cdx", files::WriteFault::ShortWrite}));

// New rows of a group under the table's lock go to the file only at its end:
// a refused write of the table file leaves counted only the rows that got
// there whole (none when the write fails outright), a refused write of the
// index leaves them all with the update for the next writer to finish;
// either way the tag ends in step.
class GroupedAppendFaults : public IntegrityTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GroupedAppendFaults, LeaveTheNewRowsWholeOrUncounted) {
  const FaultCase c = GetParam();
  const std::string base = "mem:appendfaults/t";
  WorkArea* wa = twentyRecords(base, true);
  ASSERT_NE(wa, nullptr);
  const std::string target = c.path(base);
  ASSERT_TRUE(wa->lockFile());
  Ref<ErrorObject> err;
  Table& t = wa->table();
  t.beginWrites();
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i) {
    bool refused = false;
    ok = t.append(false, refused, err) && t.put(0, Value::text("A" + std::to_string(i)), err) &&
         t.put(1, Value::number(500 + i), err) && t.put(2, Value::text("nota " + std::to_string(i)), err) &&
         t.flush(err);
  }
  ASSERT_TRUE(ok) << (err ? err->description : std::string());
  std::error_code ec;
  ASSERT_TRUE(fs().injectWriteFault(target, {c.kind, 0}, ec));
  EXPECT_FALSE(t.endWrites(err)) << c.file;
  ASSERT_TRUE(err) << c.file;
  EXPECT_EQ(err->subsystem, "DBFCDX");

  WorkArea* again = reopenWithoutFault(base, target);
  ASSERT_TRUE(again);
  const uint32_t count = again->table().recCount();
  const bool cdx = std::string_view(c.file) == "cdx";
  const bool cut = c.kind == files::WriteFault::ShortWrite;
  EXPECT_TRUE(cdx ? count == 23 : cut ? count < 23 && count >= 20 : count == 20) << c.file << " " << count;
  for (uint32_t r = 21; r <= count; ++r) {
    again->goTo(r);
    EXPECT_FALSE(again->deleted()) << r;
    EXPECT_EQ(again->get(1).asNumber(), 500 + r - 21) << r;
    EXPECT_EQ(again->get(2).asText(), "nota " + std::to_string(r - 21)) << r;
  }
  writeAsNextIndexHolder(*again);
  if (HasFatalFailure()) return;
  ASSERT_EQ(again->table().indexState(), IndexState::Sound);
  EXPECT_EQ(again->verify(), std::vector<std::string>{});
  again->setOrder(1);
  for (uint32_t r = 21; r <= count; ++r)
    EXPECT_TRUE(again->seek(Value::text("A" + std::to_string(r - 21)), false, false)) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GroupedAppendFaults,
    ::testing::Values(FaultCase{"dbf", files::WriteFault::FailWrite}, FaultCase{"dbf", files::WriteFault::ShortWrite},
                      FaultCase{"cdx", files::WriteFault::FailWrite}, FaultCase{"cdx", files::WriteFault::ShortWrite}));

// ---- hostile files ----

TEST_F(IntegrityTest, LinkedMemoFileIsRefused) {
  std::string path = makeTable("linked", 5);
  std::string fpt = Table::memoPath(path);
  std::string victim = tmp.file("victim.bin");
  writeFile(victim, std::string(2048, 'V'));
  ASSERT_EQ(std::remove(fpt.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), fpt.c_str()), 0);
  auto e = testing::caught([&] { areas().use(path, "", false, false); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->subCode, sub::kMemoOpen);
  EXPECT_EQ(e->osCode, ELOOP);
  EXPECT_EQ(readFile(victim), std::string(2048, 'V'));
}

TEST_F(IntegrityTest, OnlyRegularFilesOpen) {
  std::error_code ec;
  std::string fifo = tmp.file("pipe.dbf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  files::File f = fs().open(fifo, files::kReadWrite, ec);  // never blocks
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(ec.value(), EPERM);
  std::string real = tmp.file("real.txt"), link = tmp.file("link.txt");
  writeFile(real, "data");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ec.clear();
  EXPECT_FALSE(fs().writeAll(link, "overwritten", ec));
  EXPECT_EQ(ec.value(), ELOOP);
  EXPECT_EQ(readFile(real), "data");
}

TEST_F(IntegrityTest, MemoCounterAtTheEndOfTheRangeIsDamage) {
  for (uint32_t counter : {0xFFFFFFF0u, 0x00800000u}) {
    std::string path = makeTable("memo" + std::to_string(counter), 3);
    std::string fpt = Table::memoPath(path);
    std::string bytes = readFile(fpt);
    putBe32(bytes, 0, counter);
    writeFile(fpt, bytes);
    WorkArea* wa = areas().use(path, "", false, false);
    ASSERT_TRUE(wa);
    ASSERT_TRUE(wa->lockRecord(2, true));
    wa->goTo(2);
    auto e = testing::caught([&] { wa->put(2, Value::text(std::string(3000, 'm'))); });
    ASSERT_TRUE(e) << counter;
    EXPECT_EQ(e->genCode, eg::kCorruption);
    EXPECT_EQ(e->fileName, fpt);
    EXPECT_TRUE(areas().closeAll());
    EXPECT_EQ(readFile(fpt), bytes) << "the memo file is left as it was";
  }
}

TEST_F(IntegrityTest, CreateOverATableOpenElsewhereIsRefused) {
  std::string path = makeTable("busy", 10);
  std::string before = readFile(path);
  // Another open (a File of its own conflicts as another process does).
  WorkArea* wa = areas().use(path, "", false, false);
  ASSERT_TRUE(wa);
  Ref<ErrorObject> err;
  files::FileSystem other;
  EXPECT_FALSE(Table::create(other, path, {{"X", 'C', 1, 0}}, 1024, err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->osCode, oscode::kSharing);
  EXPECT_EQ(readFile(path), before);
  EXPECT_TRUE(std::filesystem::exists(Table::indexPath(path)));
  EXPECT_TRUE(areas().closeAll());
}

}  // namespace
}  // namespace kob::dbf::integrity
