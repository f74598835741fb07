// Table: records of every field type, memo contents, errors, locks between two
// opens, header count and end-of-file byte.
#include "platform/dbf/table.h"

#include <filesystem>
#include <fstream>

#include "dbf_fixture.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

using testing::TempFolder;

// Five fields, one of each type: index 1 is N with width 10 and 2 decimals, and index 4 (NOTE) is
// the only memo field, so puts to 4 go through the memo file.
std::vector<FieldDef> allTypes() {
  return {{"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 10, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
}

// Sets only the exclusive flag; every other TableOptions member keeps its default.
std::unique_ptr<Table> openTable(files::FileSystem& fs, const std::string& path, bool exclusive,
                                 Ref<ErrorObject>& err) {
  TableOptions o;
  o.exclusive = exclusive;
  return Table::open(fs, path, o, err);
}

// Reads the whole file in binary mode so that embedded and trailing bytes, such as the end-of-file
// byte checked later, come back unchanged.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes three records in an exclusive open and commits. It then reopens shared, reads every field
// back, and checks the phantom record past the end, the file length, the last byte and the
// header's record count.
TEST(Table, CreateAppendReadBackEveryType) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("t.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  // The explicit length of 16 keeps the embedded nul and the bytes after it, which a plain const
  // char* constructor would stop at; the memo must return all of them.
  std::string memo("zlib\0\x1A\xFF\x81 binary", 16);
  {
    auto t = openTable(fs, path, true, err);
    ASSERT_TRUE(t) << err->description;
    EXPECT_EQ(t->recCount(), 0u);
    EXPECT_TRUE(t->atPhantom());
    for (int i = 1; i <= 3; ++i) {
      bool refused = false;
      ASSERT_TRUE(t->append(true, refused, err));
      // The text holds an embedded nul, so it is 3 bytes long; the 10-wide NAME field is read back
      // with 7 trailing spaces.
      ASSERT_TRUE(t->put(0, Value::text(std::string("n\0", 2) + std::to_string(i)), err));
      ASSERT_TRUE(t->put(1, Value::number(i * 1.25), err));
      ASSERT_TRUE(t->put(2, Value::date(Date::fromYmd(2024, 1, i)), err));
      ASSERT_TRUE(t->put(3, Value::logical(i % 2 == 1), err));
      ASSERT_TRUE(t->put(4, Value::text(memo + std::to_string(i)), err));
    }
    // The commit comes inside the block, and t goes out of scope at the brace, so the exclusive
    // open is gone before the shared open below.
    ASSERT_TRUE(t->commit(err));
  }
  auto t = openTable(fs, path, false, err);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->recCount(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(t->go(i, err));
    EXPECT_EQ(t->get(0, err).asText(), std::string("n\0", 2) + std::to_string(i) + std::string(7, ' '));
    EXPECT_DOUBLE_EQ(t->get(1, err).asNumber(), i * 1.25);
    EXPECT_EQ(t->get(2, err).asDate(), Date::fromYmd(2024, 1, static_cast<int>(i)));
    EXPECT_EQ(t->get(3, err).asLogical(), i % 2 == 1);
    EXPECT_EQ(t->get(4, err).asText(), memo + std::to_string(i));
  }
  // recCount() is 3, so going to 4 lands on the phantom record: recno 4 with blank fields, where
  // the C field reads as 10 spaces and the memo as empty text.
  ASSERT_TRUE(t->go(4, err));
  EXPECT_TRUE(t->atPhantom());
  EXPECT_EQ(t->recno(), 4u);
  EXPECT_EQ(t->get(0, err).asText(), std::string(10, ' '));
  EXPECT_EQ(t->get(4, err).asText(), "");
  // Closes the table before its bytes are read, so everything it writes is already in the file.
  t.reset();
  std::string bytes = slurp(path);
  DbfLayout layout(allTypes());
  // Header, then three fixed-length records, then one more byte, which is the end-of-file byte
  // checked on the next line.
  EXPECT_EQ(bytes.size(), layout.headerLength() + 3u * layout.recordLength() + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(DbfLayout::recCountOf(bytes), 3u);
}

// A changed memo goes to new blocks (the record's own write switches to them,
// so no stop can leave the record with a memo it was not written with); the
// old blocks keep their text until a pack drops what no record points to.
TEST(Table, MemoRewriteGoesToNewBlocksAndPackReclaimsTheOld) {
  // Walks one record's memo through three values and a pack, reading the block number straight
  // from the record bytes each time.
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("m.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto t = openTable(fs, path, true, err);
  bool refused;
  ASSERT_TRUE(t->append(true, refused, err));
  ASSERT_TRUE(t->put(4, Value::text("short"), err));
  ASSERT_TRUE(t->commit(err));
  // memoBlock decodes the block number held in field 4's cell of the current record image.
  uint32_t first = t->layout().memoBlock(t->recordBytes(), 4);
  EXPECT_EQ(first, 1u);  // block 0 holds the 512-byte header
  // This put is not committed, yet the cell already points past the first block.
  ASSERT_TRUE(t->put(4, Value::text("also short"), err));
  uint32_t second = t->layout().memoBlock(t->recordBytes(), 4);
  EXPECT_GT(second, first);
  std::string text;
  // A separate open of the memo file shows that the first block still holds its old text, so the
  // rewrite did not overwrite it in place.
  auto memo = MemoFile::open(fs, Table::memoPath(path), true, err);
  ASSERT_TRUE(memo && memo->read(first, text, err));
  EXPECT_EQ(text, "short");
  // 5000 bytes is far longer than either earlier text; it also goes to blocks after the second
  // value's.
  std::string big(5000, 'x');
  ASSERT_TRUE(t->put(4, Value::text(big), err));
  EXPECT_GT(t->layout().memoBlock(t->recordBytes(), 4), second);
  EXPECT_EQ(t->get(4, err).asText(), big);
  ASSERT_TRUE(t->commit(err));
  // The size is taken before the pack, so the pack can be seen shrinking the memo file by dropping
  // the two blocks no record points to.
  const uint64_t before = std::filesystem::file_size(Table::memoPath(path));
  ASSERT_TRUE(t->pack(err)) << err->description;
  // After the pack, the one live memo starts again at block 1, the first block after the header.
  EXPECT_EQ(t->layout().memoBlock(t->recordBytes(), 4), 1u);
  EXPECT_EQ(t->get(4, err).asText(), big);
  EXPECT_LT(std::filesystem::file_size(Table::memoPath(path)), before);
  // Empty text stores block 0, the header's own block, which stands for no memo at all.
  ASSERT_TRUE(t->put(4, Value::text(""), err));
  EXPECT_EQ(t->layout().memoBlock(t->recordBytes(), 4), 0u);
}

// Each case puts a value that field cannot hold. Every put must fail and leave an ErrorObject
// carrying the codes, the subsystem and the table's path.
TEST(Table, PutErrorsAreErrorObjects) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("e.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto t = openTable(fs, path, true, err);
  bool refused;
  ASSERT_TRUE(t->append(true, refused, err));
  struct Case {
    int field;
    Value v;
    int gen;
    int sub;
  } cases[] = {{1, Value::number(12345678.9), eg::kDataWidth, sub::kDataWidth},
               {1, Value::text("1"), eg::kDataType, sub::kDataType},
               {0, Value::number(1), eg::kDataType, sub::kDataType},
               {2, Value::text("20240101"), eg::kDataType, sub::kDataType},
               {3, Value::number(1), eg::kDataType, sub::kDataType},
               {4, Value::logical(true), eg::kDataType, sub::kDataType}};
  for (auto& c : cases) {
    // Cleared before each case, so the checks below can only pass if this put set err.
    err = nullptr;
    EXPECT_FALSE(t->put(c.field, c.v, err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->genCode, c.gen);
    EXPECT_EQ(err->subCode, c.sub);
    EXPECT_EQ(err->subsystem, "DBFCDX");
    EXPECT_EQ(err->fileName, path);
  }
  // None of the failed puts changed the blank appended record: AMOUNT still reads 0.
  EXPECT_DOUBLE_EQ(t->get(1, err).asNumber(), 0);
}

// Headers of every length open whole, shorter and longer than the bytes an
// open reads first.
TEST(Table, HeadersOfEveryLengthOpen) {
  // Each field count builds its own table of 3-wide C fields. The test writes and reads the first
  // and the last field, so any error in the header's field offsets shows on the last one.
  for (const int count : {2, 3, 250, 255, 300, 1000}) {
    SCOPED_TRACE(count);
    TempFolder tmp;
    files::FileSystem fs;
    Ref<ErrorObject> err;
    std::vector<FieldDef> fields;
    for (int i = 0; i < count; ++i) fields.push_back({"F" + std::to_string(i), 'C', 3, 0});
    const std::string path = tmp.file("wide.dbf");
    ASSERT_TRUE(Table::create(fs, path, fields, 1024, err));
    {
      auto t = openTable(fs, path, true, err);
      ASSERT_TRUE(t) << err->description;
      for (int r = 1; r <= 2; ++r) {
        bool refused = false;
        ASSERT_TRUE(t->append(true, refused, err));
        ASSERT_TRUE(t->put(0, Value::text("a" + std::to_string(r)), err));
        // count - 1 is the last field, whose offset depends on every field before it.
        ASSERT_TRUE(t->put(count - 1, Value::text("z" + std::to_string(r)), err));
      }
      ASSERT_TRUE(t->commit(err));
    }
    auto t = openTable(fs, path, false, err);
    ASSERT_TRUE(t) << err->description;
    EXPECT_EQ(t->layout().fields().size(), static_cast<size_t>(count));
    EXPECT_EQ(t->recCount(), 2u);
    for (uint32_t r = 1; r <= 2; ++r) {
      ASSERT_TRUE(t->go(r, err));
      // "a1" fills 2 of the field's 3 characters and comes back with one trailing space.
      EXPECT_EQ(t->get(0, err).asText(), "a" + std::to_string(r) + " ");
      EXPECT_EQ(t->get(count - 1, err).asText(), "z" + std::to_string(r) + " ");
    }
  }
}

// The first open is of a bare name. The error names the path with ".dbf" added, so open adds the
// extension before it tries the file.
TEST(Table, OpenErrors) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  EXPECT_FALSE(openTable(fs, tmp.file("missing"), false, err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->genCode, eg::kOpen);
  EXPECT_EQ(err->subCode, sub::kTableOpen);
  EXPECT_EQ(err->osCode, 2);
  EXPECT_EQ(err->fileName, tmp.file("missing.dbf"));

  std::string path = tmp.file("memo.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  std::error_code ec;
  // The memo file is removed while the table still has an M field, so the open fails with the memo
  // sub-code and not the table one.
  ASSERT_TRUE(fs.erase(Table::memoPath(path), ec));
  err = nullptr;
  EXPECT_FALSE(openTable(fs, path, false, err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->subCode, sub::kMemoOpen);
  EXPECT_EQ(err->genCode, eg::kOpen);
  EXPECT_EQ(err->osCode, 2);
}

// Each pair replaces both files: a table cut to 10 or to 40 bytes, a table of the same size filled
// with 0xFF bytes, or a good table with its memo cut to 3 bytes. Every open must fail, name a file
// and report the subsystem.
TEST(Table, DamagedFilesNameTheFile) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("bad.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  std::string good = slurp(path);
  std::string goodMemo = slurp(Table::memoPath(path));
  std::vector<std::pair<std::string, std::string>> damage = {
      {good.substr(0, 10), goodMemo}, {good.substr(0, 40), goodMemo},
      {std::string(good.size(), '\xFF'), goodMemo}, {good, goodMemo.substr(0, 3)}};
  for (auto& [dbf, fpt] : damage) {
    std::error_code ec;
    // Both files are rewritten each round, so each case damages only one of them.
    ASSERT_TRUE(fs.writeAll(path, dbf, ec));
    ASSERT_TRUE(fs.writeAll(Table::memoPath(path), fpt, ec));
    err = nullptr;
    EXPECT_FALSE(openTable(fs, path, false, err));
    ASSERT_TRUE(err);
    EXPECT_FALSE(err->fileName.empty());
    EXPECT_EQ(err->subsystem, "DBFCDX");
  }
}

// Shared opens coexist with each other. An exclusive open is refused while they are open, and a
// shared open is refused while an exclusive one holds the table; both refusals carry the same
// osCode.
TEST(Table, SharedAndExclusiveOpensExcludeEachOther) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("s.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto a = openTable(fs, path, false, err);
  auto b = openTable(fs, path, false, err);
  ASSERT_TRUE(a && b);
  err = nullptr;
  EXPECT_FALSE(openTable(fs, path, true, err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->osCode, 32);
  EXPECT_EQ(err->subCode, sub::kTableOpen);
  EXPECT_EQ(err->genCode, eg::kOpen);
  // Both shared opens must close before the exclusive open below can succeed.
  a.reset();
  b.reset();
  err = nullptr;
  auto x = openTable(fs, path, true, err);
  ASSERT_TRUE(x) << err->description << " " << err->osCode;
  err = nullptr;
  EXPECT_FALSE(openTable(fs, path, false, err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->osCode, 32);
}

// Two shared opens of one file through the same FileSystem, so each lock one takes must hold
// against the other.
TEST(Table, RecordLocksBetweenTwoOpens) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("l.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto a = openTable(fs, path, false, err);
  auto b = openTable(fs, path, false, err);
  bool refused;
  // Whether the first argument is true or false, each appended record stays locked by a, as the
  // check below shows.
  ASSERT_TRUE(a->append(true, refused, err));
  ASSERT_TRUE(a->append(false, refused, err));
  ASSERT_TRUE(a->append(false, refused, err));
  EXPECT_TRUE(a->isLocked(1) && a->isLocked(2) && a->isLocked(3));
  // b sees the appends and cannot take the records a holds.
  EXPECT_EQ(b->recCount(), 3u);
  // recCount() already reports a's appends, but record 2 is held by a, so b's lock is refused.
  EXPECT_FALSE(b->lockRecord(2, false, err));
  // A file lock is refused while the other open holds any record.
  EXPECT_FALSE(b->lockFile(err));
  // Releasing one record keeps the others.
  EXPECT_TRUE(a->unlockRecord(2, err));
  EXPECT_TRUE(b->lockRecord(2, false, err));
  // a still holds records 1 and 3 after releasing only 2.
  EXPECT_FALSE(b->lockRecord(1, false, err));
  EXPECT_FALSE(b->lockRecord(3, false, err));
  // A write without a lock is refused.
  ASSERT_TRUE(b->go(1, err));
  err = nullptr;
  // b is positioned on record 1 but holds only record 2, so the put fails with the unlocked
  // sub-code.
  EXPECT_FALSE(b->put(0, Value::text("x"), err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->subCode, sub::kUnlocked);
  // A lock re-reads the record written by the other open.
  ASSERT_TRUE(a->go(1, err));
  ASSERT_TRUE(a->put(0, Value::text("fromA"), err));
  // The flush puts a's change in the file before the unlock, so that b's lock, which re-reads the
  // record, gets "fromA" padded to 10.
  ASSERT_TRUE(a->flush(err));
  EXPECT_TRUE(a->unlockAll(err));
  EXPECT_TRUE(b->lockRecord(1, false, err));
  EXPECT_EQ(b->get(0, err).asText(), "fromA     ");
  EXPECT_TRUE(b->lockRecord(3, false, err));
  EXPECT_TRUE(b->unlockAll(err));
  // a's file lock works once b has released everything, and from then on it blocks b's record
  // locks until a unlocks all.
  EXPECT_TRUE(a->lockFile(err));
  EXPECT_FALSE(b->lockRecord(2, false, err));
  EXPECT_TRUE(a->unlockAll(err));
  EXPECT_TRUE(b->lockRecord(2, false, err));
}

// With network off, neither open refuses the other: b locks a's record and the whole file, and a
// still relocks record 1 afterwards.
TEST(Table, NetworkModeOffTakesNoLocks) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("n.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  TableOptions o;
  o.network = false;
  auto a = Table::open(fs, path, o, err);
  auto b = Table::open(fs, path, o, err);
  bool refused;
  ASSERT_TRUE(a->append(true, refused, err));
  EXPECT_TRUE(b->lockRecord(1, false, err));
  EXPECT_TRUE(b->lockFile(err));
  EXPECT_TRUE(a->lockRecord(1, false, err));
}

// Fields put at once from an encoded image are those a put of each value
// would write; a memo field, an image of another length and the end-of-file
// record are refused with nothing put.
TEST(Table, PutCellsWriteTheImagesFields) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("c.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto t = openTable(fs, path, true, err);
  const DbfLayout& layout = t->layout();
  // A full record image of spaces, with three fields encoded at their own offsets; OK holds true
  // in the image.
  std::string image(layout.recordLength(), ' ');
  ASSERT_EQ(layout.encode(image, 0, Value::text("ROSSI")), PutResult::Ok);
  ASSERT_EQ(layout.encode(image, 1, Value::number(12.5, 10, 2)), PutResult::Ok);
  ASSERT_EQ(layout.encode(image, 3, Value::logical(true)), PutResult::Ok);
  bool refused;
  ASSERT_TRUE(t->append(false, refused, err));
  // Only fields 0 and 1 are named, so OK keeps the false it was appended with even though the
  // image holds true.
  ASSERT_TRUE(t->putCells({0, 1}, image, err));
  ASSERT_TRUE(t->flush(err));
  ASSERT_TRUE(t->go(1, err));
  EXPECT_EQ(t->get(0, err).textCopy(), "ROSSI     ");
  EXPECT_DOUBLE_EQ(t->get(1, err).asNumber(), 12.5);
  EXPECT_FALSE(t->get(3, err).asLogical());  // not named: left as it was
  struct Refusal {
    std::vector<int> fields;
    size_t imageLength;
    uint32_t record;
  };
  // Refusals: a list naming the memo field, an image one byte short, record 2 (the phantom, since
  // there is one record), and field index 9 (there are five). Each must set err and leave the
  // record clean.
  for (const Refusal& r : {Refusal{{3, 4}, image.size(), 1}, Refusal{{3}, image.size() - 1, 1},
                           Refusal{{3}, image.size(), 2}, Refusal{{3, 9}, image.size(), 1}}) {
    ASSERT_TRUE(t->go(r.record, err));
    err = nullptr;
    EXPECT_FALSE(t->putCells(r.fields, std::string_view(image).substr(0, r.imageLength), err));
    EXPECT_TRUE(err);
    EXPECT_FALSE(t->dirty());
  }
  // OK is still false, so no refused call wrote part of its list before failing.
  ASSERT_TRUE(t->go(1, err));
  EXPECT_FALSE(t->get(3, err).asLogical());
}

// The same from the fields' cells laid one after another, in the order the
// fields are named (not the record's); the same refusals, and cells of
// another total width.
TEST(Table, PutPackedCellsWriteTheFieldsInTheOrderNamed) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("p.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto t = openTable(fs, path, true, err);
  const DbfLayout& layout = t->layout();
  // The cells are 21 bytes: AMOUNT (10), then OK (1), then NAME (10).
  std::string cells(10 + 1 + 10, ' ');  // AMOUNT, OK, NAME
  ASSERT_EQ(layout.encodeCell(cells.data(), 1, Value::number(-7.25, 10, 2)), PutResult::Ok);
  ASSERT_EQ(layout.encodeCell(cells.data() + 10, 3, Value::logical(true)), PutResult::Ok);
  ASSERT_EQ(layout.encodeCell(cells.data() + 11, 0, Value::text("VERDI")), PutResult::Ok);
  // The number is right-aligned in 10 characters with 2 decimals, true is the single character T,
  // and the text is left-aligned and padded with spaces.
  EXPECT_EQ(cells, "     -7.25TVERDI     ");
  bool refused;
  ASSERT_TRUE(t->append(false, refused, err));
  // The field list 1, 3, 0 follows the cells' order, not the record's order 0, 1, 3.
  ASSERT_TRUE(t->putPackedCells({1, 3, 0}, cells, err));
  ASSERT_TRUE(t->flush(err));
  ASSERT_TRUE(t->go(1, err));
  EXPECT_EQ(t->get(0, err).textCopy(), "VERDI     ");
  EXPECT_DOUBLE_EQ(t->get(1, err).asNumber(), -7.25);
  EXPECT_TRUE(t->get(3, err).asLogical());
  EXPECT_EQ(t->get(2, err).asDate(), Date());  // not named: blank
  struct Refusal {
    std::vector<int> fields;
    size_t width;
    uint32_t record;
  };
  // Refusals: a list naming memo field 4, NAME cells of 9 and 11 for its width of 10, the phantom
  // record 2, and field index 9. Each uses X-filled cells, so a partial write would show in NAME.
  for (const Refusal& r : {Refusal{{0, 4}, 20, 1}, Refusal{{0}, 9, 1}, Refusal{{0}, 11, 1}, Refusal{{0}, 10, 2},
                           Refusal{{0, 9}, 10, 1}}) {
    ASSERT_TRUE(t->go(r.record, err));
    err = nullptr;
    EXPECT_FALSE(t->putPackedCells(r.fields, std::string(r.width, 'X'), err));
    EXPECT_TRUE(err);
    EXPECT_FALSE(t->dirty());
  }
  ASSERT_TRUE(t->go(1, err));
  EXPECT_EQ(t->get(0, err).textCopy(), "VERDI     ");
}

// Six records are appended and the even ones deleted. The pack keeps 1, 3 and 5 and renumbers them
// 1 to 3, so record r holds 2r-1 (r = 2 gives 3).
TEST(Table, ZapAndPack) {
  TempFolder tmp;
  files::FileSystem fs;
  Ref<ErrorObject> err;
  std::string path = tmp.file("p.dbf");
  ASSERT_TRUE(Table::create(fs, path, allTypes(), 1024, err));
  auto t = openTable(fs, path, true, err);
  bool refused;
  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(t->append(true, refused, err));
    ASSERT_TRUE(t->put(1, Value::number(i), err));
    if (i % 2 == 0) {
      ASSERT_TRUE(t->setDeleted(true, err));
    }
  }
  ASSERT_TRUE(t->pack(err));
  ASSERT_EQ(t->recCount(), 3u);
  for (uint32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(t->go(r, err));
    EXPECT_DOUBLE_EQ(t->get(1, err).asNumber(), 2.0 * r - 1);
    EXPECT_FALSE(t->deleted());
  }
  // Locks taken by the appends are still held after the pack, so the zap below has locks to drop.
  ASSERT_FALSE(t->lockedRecords().empty());
  ASSERT_TRUE(t->zap(err));
  EXPECT_EQ(t->recCount(), 0u);
  EXPECT_TRUE(t->lockedRecords().empty());  // the records went, their locks with them
  // Two appends into the emptied table lock records 1 and 2 afresh.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(t->append(false, refused, err));
  EXPECT_EQ(t->lockedRecords(), (std::vector<uint32_t>{1, 2}));
  ASSERT_TRUE(t->zap(err));
  t.reset();
  DbfLayout layout(allTypes());
  // A zapped file is only the header plus the end-of-file byte.
  EXPECT_EQ(slurp(path).size(), layout.headerLength() + 1u);
}

}  // namespace
}  // namespace kob::dbf
