// The keys an exclusive table's group of writes holds when it begins on an
// empty table: every tag ends with the entries the same records written one
// by one give it, whatever the order of the keys, and a tag filled again and
// again after a zap keeps the index file's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dbf_fixture.h"
#include "platform/dbf/cdx_node.h"

namespace kob::dbf {
namespace {

using HeldEntries = std::vector<std::pair<std::string, uint32_t>>;

struct HeldRow {
  std::string name;
  std::string city;
  int age;
};

class HeldKeysTest : public testing::DbfTest {
 protected:
  // An empty exclusive table with a tag by name, a unique one by city, one
  // with a FOR condition and a temporary one in a "mem:" file.
  WorkArea* makeTable(const std::string& file) {
    EXPECT_TRUE(areas().create(tmp.file(file), {{"NAME", 'C', 40, 0}, {"CITY", 'C', 8, 0}, {"AGE", 'N', 3, 0}}));
    WorkArea* wa = areas().use(tmp.file(file), "", true, false);
    EXPECT_TRUE(wa);
    if (!wa) return nullptr;
    IndexRequest byName;
    byName.key = "name";
    IndexRequest byCity;
    byCity.key = "city";
    byCity.tag = "CITY";
    byCity.unique = true;
    IndexRequest old;
    old.key = "age";
    old.tag = "OLD";
    old.forCond = "age >= 40";
    IndexRequest temporary;
    temporary.file = "mem:" + file;
    temporary.key = "city+name";
    for (const IndexRequest& r : {byName, byCity, old, temporary}) EXPECT_TRUE(wa->createIndex(r));
    return wa;
  }
  // Appends the rows through the table, one flush each, inside a group or not.
  void write(WorkArea* wa, const std::vector<HeldRow>& rows, bool grouped) {
    Table& t = wa->table();
    Ref<ErrorObject> err;
    if (grouped) t.beginWrites();
    for (const HeldRow& r : rows) {
      bool refused = false;
      ASSERT_TRUE(t.append(false, refused, err));
      ASSERT_TRUE(t.put(0, Value::text(r.name), err));
      ASSERT_TRUE(t.put(1, Value::text(r.city), err));
      ASSERT_TRUE(t.put(2, Value::number(r.age, 3, 0), err));
      ASSERT_TRUE(t.flush(err)) << err->description;
    }
    if (grouped) {
      ASSERT_TRUE(t.endWrites(err)) << err->description;
    }
    ASSERT_TRUE(t.commit(err)) << err->description;
  }
  // The entries of every order, checked.
  std::vector<HeldEntries> entries(WorkArea* wa) {
    std::vector<HeldEntries> out;
    for (const TableOrder& o : wa->table().orders()) {
      HeldEntries e;
      std::string problem;
      EXPECT_TRUE(o.file->verifyTag(o.tag, e, problem)) << problem;
      out.push_back(std::move(e));
    }
    return out;
  }
};

std::vector<HeldRow> heldRows(const std::vector<int>& numbers) {
  std::vector<HeldRow> rows;
  for (const int n : numbers) {
    const std::string digits = std::to_string(1000 + n).substr(1);
    rows.push_back({"Voce" + digits, "C" + std::to_string(n % 37), 20 + n % 50});
  }
  return rows;
}

std::vector<int> heldNumbers(int count, int kind) {
  std::vector<int> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = i;
  if (kind == 1) std::reverse(out.begin(), out.end());
  if (kind == 2) std::shuffle(out.begin(), out.end(), std::mt19937(11));
  if (kind == 3)  // every key twice
    for (int& n : out) n /= 2;
  return out;
}

TEST_F(HeldKeysTest, EveryTagHoldsTheEntriesOfRecordsWrittenOneByOne) {
  struct Case {
    const char* name;
    int count;
    int kind;  // 0 rising, 1 falling, 2 shuffled, 3 repeated keys
  };
  const Case cases[] = {{"rising", 900, 0}, {"falling", 900, 1}, {"shuffled", 900, 2}, {"repeated", 600, 3},
                        {"one", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<HeldRow> rows = heldRows(heldNumbers(c.count, c.kind));
    WorkArea* grouped = makeTable(std::string("g") + c.name);
    WorkArea* single = makeTable(std::string("s") + c.name);
    ASSERT_TRUE(grouped && single);
    write(grouped, rows, true);
    write(single, rows, false);
    const std::vector<HeldEntries> got = entries(grouped), want = entries(single);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got[0].size(), rows.size());
    EXPECT_TRUE(grouped->verify().empty());
    // The next writes find the tags in place.
    write(grouped, heldRows({7000, 7001}), true);
    write(single, heldRows({7000, 7001}), true);
    EXPECT_EQ(entries(grouped), entries(single));
    areas().close(grouped->number());
    areas().close(single->number());
  }
}

// A record already written changed inside the group, or a move, has the tags
// built at once; the group's later records then go in one by one.
TEST_F(HeldKeysTest, AChangedRecordOrAMoveBuildsTheTagsFirst) {
  WorkArea* wa = makeTable("c");
  ASSERT_TRUE(wa);
  Table& t = wa->table();
  Ref<ErrorObject> err;
  t.beginWrites();
  for (const HeldRow& r : heldRows({5, 3, 9})) {
    bool refused = false;
    ASSERT_TRUE(t.append(false, refused, err));
    ASSERT_TRUE(t.put(0, Value::text(r.name), err));
    ASSERT_TRUE(t.put(2, Value::number(r.age, 3, 0), err));
    ASSERT_TRUE(t.flush(err));
  }
  ASSERT_TRUE(t.go(2, err));
  ASSERT_TRUE(t.put(0, Value::text("Alfa"), err));
  ASSERT_TRUE(t.flush(err));
  bool refused = false;
  ASSERT_TRUE(t.append(false, refused, err));
  ASSERT_TRUE(t.put(0, Value::text("Beta"), err));
  ASSERT_TRUE(t.flush(err));
  ASSERT_TRUE(t.endWrites(err));
  ASSERT_TRUE(t.commit(err));
  const TableOrder& byName = t.orders()[0];
  HeldEntries e;
  std::string problem;
  ASSERT_TRUE(byName.file->verifyTag(byName.tag, e, problem)) << problem;
  std::vector<uint32_t> recnos;
  for (const auto& [key, recno] : e) recnos.push_back(recno);
  EXPECT_EQ(recnos, (std::vector<uint32_t>{2, 4, 1, 3}));  // Alfa, Beta, Voce005, Voce009
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(HeldKeysTest, ATagFilledAgainAfterEachZapKeepsTheFileSize) {
  WorkArea* wa = makeTable("z");
  ASSERT_TRUE(wa);
  const std::string index = tmp.file("z.cdx");
  const std::vector<HeldRow> rows = heldRows(heldNumbers(1500, 2));
  std::vector<uintmax_t> sizes;
  for (int round = 0; round < 12; ++round) {
    ASSERT_TRUE(wa->zap());
    write(wa, rows, true);
    sizes.push_back(std::filesystem::file_size(index));
  }
  EXPECT_EQ(entries(wa)[0].size(), rows.size());
  EXPECT_TRUE(wa->verify().empty());
  // The zap gives each of the three tags an empty root at the end of the
  // file; the pages of the trees built come back from the free list (each
  // tree holds tens of pages).
  EXPECT_LE(sizes.back() - sizes[1], 10 * 3 * kCdxPageSize);
}

}  // namespace
}  // namespace kob::dbf
