// Work areas: movement, orders, seeks, filters, scopes, relations, temporary
// indexes and the table functions of expressions.
#include "platform/dbf/work_areas.h"

#include "dbf_fixture.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

// Fixture for the work-area tests: makePeople builds and fills a table of people, and names and
// namesBackward read back which records a walk visits, so each test checks order, filter, scope or
// deletion effects as a list of names.
class WorkAreaTest : public testing::DbfTest {
 protected:
  // A table of people: NAME C10, CITY C8, AGE N3, BORN D, NOTE M; rows as given.
  struct Row {
    const char* name;
    const char* city;
    // Besides AGE itself, makePeople derives BORN from this value as 1 January of 1950 plus the
    // age, so age 35 gives 1985-01-01; the NOTE memo is never filled.
    int age;
  };
  // Rows are appended in the order given, so record n holds rows[n-1]; failures are only EXPECTed,
  // so a failed create or open leaves wa null for the caller to trip on. Opens exclusively unless
  // told otherwise.
  WorkArea* makePeople(const std::string& file, const std::vector<Row>& rows, bool exclusive = true) {
    EXPECT_TRUE(areas().create(tmp.file(file), {{"NAME", 'C', 10, 0}, {"CITY", 'C', 8, 0}, {"AGE", 'N', 3, 0},
                                                 {"BORN", 'D', 8, 0}, {"NOTE", 'M', 10, 0}}));
    // An empty alias lets the area take its alias from the file name, as the alias test shows with
    // "people" becoming "PEOPLE".
    WorkArea* wa = areas().use(tmp.file(file), "", exclusive, false);
    EXPECT_TRUE(wa);
    for (const Row& r : rows) {
      EXPECT_TRUE(wa->append(true));
      wa->put(0, Value::text(r.name));
      wa->put(1, Value::text(r.city));
      wa->put(2, Value::number(r.age));
      wa->put(3, Value::date(Date::fromYmd(1950 + r.age, 1, 1)));
    }
    wa->commit();
    return wa;
  }
  // The NAME of each record visited from the top in the current order.
  std::vector<std::string> names(WorkArea* wa) {
    // Walks from goTop to eof with single skips, so the list reflects the controlling order, the
    // filter, the scope and the deleted setting all at once.
    std::vector<std::string> out;
    for (wa->goTop(); !wa->eof(); wa->skip(1)) {
      std::string n(wa->get(0).asText());
      // Character fields come back padded to their width ("Rossi" reads as "Rossi" plus five
      // spaces), so trailing blanks are cut; an all-blank value gives npos, and npos + 1 wraps to
      // 0, leaving an empty string.
      out.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
      // Caps the walk so that movement which never reaches eof fails the comparison instead of
      // hanging the test.
      if (out.size() > 1000) break;
    }
    return out;
  }
  // Same walk from the bottom with skip(-1); testing eof as well as bof ends the loop at once if
  // goBottom leaves the area at end of file.
  std::vector<std::string> namesBackward(WorkArea* wa) {
    std::vector<std::string> out;
    for (wa->goBottom(); !wa->bof() && !wa->eof(); wa->skip(-1)) {
      std::string n(wa->get(0).asText());
      out.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
      if (out.size() > 1000) break;
    }
    return out;
  }
  // Six records numbered 1 to 6 in this order, with upper and lower case initials and one accented
  // name to exercise collation, distinct ages so age order has no ties, and repeated cities (Roma,
  // Milano) for compound keys and the unique tag.
  const std::vector<Row> people = {{"Rossi", "Roma", 40},   {"bianchi", "Milano", 30}, {"Verdi", "Roma", 50},
                                   {"Àlfa", "Napoli", 20},  {"Neri", "Milano", 60},    {"abate", "Torino", 35}};
};

// Natural order is record-number order. Skipping back from record 1 sets bof but stays on 1;
// skipping past record 6 lands on record 7, one past recCount, whose fields read blank: ten
// spaces, zero and an empty date. Skipping back from there returns to 6.
TEST_F(WorkAreaTest, NaturalOrderMovementAndEof) {
  WorkArea* wa = makePeople("p", people);
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Rossi", "bianchi", "Verdi", "Àlfa", "Neri", "abate"}));
  wa->goTop();
  EXPECT_EQ(wa->recno(), 1u);
  wa->skip(-1);
  EXPECT_TRUE(wa->bof());
  EXPECT_EQ(wa->recno(), 1u);
  wa->goBottom();
  EXPECT_EQ(wa->recno(), 6u);
  wa->skip(1);
  EXPECT_TRUE(wa->eof());
  EXPECT_EQ(wa->recno(), 7u);
  EXPECT_EQ(wa->get(0).asText(), std::string(10, ' '));
  EXPECT_DOUBLE_EQ(wa->get(2).asNumber(), 0);
  EXPECT_TRUE(wa->get(3).asDate().empty());
  wa->skip(-1);
  EXPECT_EQ(wa->recno(), 6u);
  EXPECT_FALSE(wa->eof());
  wa->goTo(3);
  wa->skip(2);
  EXPECT_EQ(wa->recno(), 5u);
}

// Lookups ignore case but need the whole alias: a shorter or longer name, a trailing space or an
// empty string all miss. fieldPos counts from 1 and gives 0 for an unknown name.
TEST_F(WorkAreaTest, AliasesAndFieldNamesIgnoreCase) {
  WorkArea* wa = makePeople("people", people);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->alias(), "PEOPLE");
  for (const char* alias : {"PEOPLE", "people", "PeOpLe"}) {
    EXPECT_EQ(areas().find(alias), wa) << alias;
    EXPECT_TRUE(areas().hasAlias(alias)) << alias;
    EXPECT_TRUE(areas().selectAlias(alias)) << alias;
  }
  for (const char* alias : {"PEOPL", "PEOPLES", "", "PEOPLE "}) {
    EXPECT_EQ(areas().find(alias), nullptr) << alias;
    EXPECT_FALSE(areas().hasAlias(alias)) << alias;
  }
  EXPECT_EQ(wa->fieldPos("city"), 2);
  EXPECT_EQ(wa->fieldPos("Born"), 4);
  EXPECT_EQ(wa->fieldPos("CITIES"), 0);
}

// The deleted setting is read as the area moves, so flipping it between walks changes what is
// visited without reopening; here records 2 and 6 vanish in both directions only once it is true.
TEST_F(WorkAreaTest, DeletedRecordsHiddenWhenSetDeletedOn) {
  WorkArea* wa = makePeople("d", people);
  wa->goTo(2);
  wa->setDeleted(true);
  wa->goTo(6);
  wa->setDeleted(true);
  rt.settings().deleted = false;
  EXPECT_EQ(names(wa).size(), 6u);
  rt.settings().deleted = true;
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Rossi", "Verdi", "Àlfa", "Neri"}));
  EXPECT_EQ(namesBackward(wa), (std::vector<std::string>{"Neri", "Àlfa", "Verdi", "Rossi"}));
}

TEST_F(WorkAreaTest, CharacterOrderUsesItalianCollation) {
  WorkArea* wa = makePeople("c", people);
  IndexRequest s;
  s.key = "name";
  ASSERT_TRUE(wa->createIndex(s));
  // The order just created becomes the controlling one.
  EXPECT_EQ(wa->order(), 1);
  // Upper case first, accented letters beside their base letter, then lower case.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Àlfa", "Neri", "Rossi", "Verdi", "abate", "bianchi"}));
  EXPECT_EQ(namesBackward(wa), (std::vector<std::string>{"bianchi", "abate", "Verdi", "Rossi", "Neri", "Àlfa"}));
  EXPECT_TRUE(wa->verify().empty());
}

// Three tags on one table: NAME, a conditional AGE tag holding only ages of 40 or more, and a
// compound city+name tag. The writes below must keep all three current, including entries entering
// and leaving the FOR set.
TEST_F(WorkAreaTest, WritesMaintainEveryOrderAndForConditions) {
  WorkArea* wa = makePeople("w", people);
  IndexRequest byName;
  byName.key = "name";
  ASSERT_TRUE(wa->createIndex(byName));
  IndexRequest oldies;
  oldies.key = "age";
  oldies.forCond = "age >= 40";
  oldies.tag = "OLD";
  ASSERT_TRUE(wa->createIndex(oldies));
  IndexRequest byCity;
  byCity.key = "city+name";
  byCity.tag = "CITY";
  ASSERT_TRUE(wa->createIndex(byCity));
  EXPECT_EQ(wa->orderCount(), 3);
  wa->setOrder(2);
  // OLD in age order: Rossi 40, Verdi 50, Neri 60; the others are below 40.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Rossi", "Verdi", "Neri"}));
  // Change keys, FOR results, deletion and recall; append.
  wa->goTo(2);
  wa->put(2, Value::number(45));   // bianchi enters OLD
  wa->goTo(5);
  wa->put(2, Value::number(10));   // Neri leaves OLD
  wa->goTo(1);
  wa->put(0, Value::text("Zeta"));  // key change in NAME and CITY
  wa->goTo(3);
  wa->setDeleted(true);
  ASSERT_TRUE(wa->append(true));
  wa->put(0, Value::text("Mori"));
  wa->put(2, Value::number(70));
  wa->goTo(3);
  wa->setDeleted(false);
  wa->commit();
  // Traced in age order: Zeta (record 1, still 40), bianchi 45, Verdi 50 (deleted and recalled, so
  // still present) and the appended Mori 70; Neri at 10 has left.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Zeta", "bianchi", "Verdi", "Mori"}));
  wa->setOrder(1);
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Àlfa", "Mori", "Neri", "Verdi", "Zeta", "abate", "bianchi"}));
  EXPECT_TRUE(wa->verify().empty());
  wa->setOrder(3);
  // Mori's CITY was never set, so its key starts with eight blanks and sorts first; then Milano
  // (Neri before bianchi, upper case first), Napoli, Roma, Torino.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Mori", "Neri", "bianchi", "Àlfa", "Verdi", "Zeta", "abate"}));
  // Record 4 (Àlfa) is deleted after the setting is on, so it drops from the walk while verify
  // still finds the tag consistent.
  rt.settings().deleted = true;
  wa->goTo(4);
  wa->setDeleted(true);
  wa->setOrder(1);
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Mori", "Neri", "Verdi", "Zeta", "abate", "bianchi"}));
  EXPECT_TRUE(wa->verify().empty());
}

// Tags created with neither file nor tag name go into the structural index and get the table name
// plus a number, S1 and S2; they come back on reopen, and autOrder set before use selects S1 as
// controlling.
TEST_F(WorkAreaTest, StructuralTagsReopenWithTheTable) {
  WorkArea* wa = makePeople("s", people);
  IndexRequest s;
  s.key = "city+name";
  ASSERT_TRUE(wa->createIndex(s));
  IndexRequest t;
  t.key = "age";
  t.forCond = "age < 50";
  ASSERT_TRUE(wa->createIndex(t));
  areas().closeAll();
  rt.settings().autOrder = 1;
  wa = areas().use(tmp.file("s"), "", false, false);
  ASSERT_TRUE(wa);
  ASSERT_EQ(wa->orderCount(), 2);
  EXPECT_EQ(wa->table().orders()[0].name(), "S1");
  EXPECT_EQ(wa->table().orders()[1].name(), "S2");
  EXPECT_EQ(wa->order(), 1);
  // S1 order: Milano (Neri, bianchi), Napoli (Àlfa), Roma (Rossi, Verdi), Torino (abate).
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Neri", "bianchi", "Àlfa", "Rossi", "Verdi", "abate"}));
  // The reopen was shared, so the file lock is taken before writing.
  wa->lockFile();
  wa->goTo(3);
  wa->put(2, Value::number(5));
  wa->unlock(0);
  wa->setOrder(2);
  // Verdi dropped from 50 to 5 and so now passes age < 50, sorting first; Neri at 60 stays out.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Verdi", "Àlfa", "bianchi", "abate", "Rossi"}));
  EXPECT_TRUE(wa->verify().empty());
}

// The memory setting for index pages reaches every index file of the tables
// opened after it: the structural one, a new one and one added later.
TEST_F(WorkAreaTest, IndexMemorySettingSizesThePagesKept) {
  // The setting is applied when a table is opened, so the first open keeps the default and only
  // the reopen sees the new value. Both cases below give twice the KiB figure: 65536 KiB gives
  // 131072 and 256 KiB gives 512.
  WorkArea* wa = makePeople("budget", people);
  IndexRequest s;
  s.key = "name";
  ASSERT_TRUE(wa->createIndex(s));
  EXPECT_EQ(wa->table().structuralIndex()->cacheLimit(), CdxFile::kDefaultCacheLimit);
  areas().closeAll();
  rt.settings().indexMemoryKiB = 64 * 1024;
  wa = areas().use(tmp.file("budget"), "", true, false);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().structuralIndex()->cacheLimit(), 131072u);
  IndexRequest own;
  own.file = tmp.file("own");
  own.key = "city";
  ASSERT_TRUE(wa->createIndex(own));
  EXPECT_EQ(wa->table().orders().back().file->cacheLimit(), 131072u);
  areas().closeAll();
  rt.settings().indexMemoryKiB = 256;
  wa = areas().use(tmp.file("budget"), "", true, false);
  ASSERT_TRUE(wa->addIndexFile(tmp.file("own")));
  EXPECT_EQ(wa->table().orders().back().file->cacheLimit(), 512u);
}

TEST_F(WorkAreaTest, SeekExactPrefixSoftLast) {
  // Keys in order: AA(1), AB(2), AB(3), AC(4), B(5); record 6 is end of file.
  WorkArea* wa = makePeople("k", {{"AA", "x", 1}, {"AB", "x", 2}, {"AB", "x", 3}, {"AC", "x", 4}, {"B", "x", 5}});
  IndexRequest s;
  s.key = "name";
  ASSERT_TRUE(wa->createIndex(s));
  struct Case {
    const char* key;
    bool soft, last;
    bool found;
    uint32_t recno;
  } cases[] = {{"AB", false, false, true, 2}, {"AB", false, true, true, 3}, {"A", false, false, true, 1},
               {"A", false, true, true, 4},   {"ABC", false, false, false, 6}, {"ABC", true, false, false, 4},
               {"AD", true, false, false, 5}, {"C", true, false, false, 6},  {"C", false, false, false, 6}};
  // Each case: "AB" finds record 2, or 3 with last; "A" matches as a prefix, giving 1 or the last
  // A key, 4; "ABC" fails, landing on eof or, if soft, on the next key AC(4); soft "AD" gives
  // B(5); "C" is past every key, so soft or not it ends at eof. A soft landing still reports not
  // found.
  for (const auto& c : cases) {
    EXPECT_EQ(wa->seek(Value::text(c.key), c.soft, c.last), c.found) << c.key;
    EXPECT_EQ(wa->found(), c.found) << c.key;
    EXPECT_EQ(wa->recno(), c.recno) << c.key << " soft " << c.soft << " last " << c.last;
    EXPECT_EQ(wa->eof(), c.recno == 6) << c.key;
  }
  // A seek skips records that the filter hides.
  wa->setFilter("recno() != 2");
  EXPECT_TRUE(wa->seek(Value::text("AB"), false, false));
  EXPECT_EQ(wa->recno(), 3u);
  // The expression functions act on the current area, so DBSEEK, FOUND and RECNO report this same
  // area's state.
  EXPECT_EQ(eval("DBSEEK('AC')").asLogical(), true);
  EXPECT_EQ(eval("FOUND()").asLogical(), true);
  EXPECT_DOUBLE_EQ(eval("RECNO()").asNumber(), 4);
}

TEST_F(WorkAreaTest, NumericAndDateKeys) {
  WorkArea* wa = makePeople("n", people);
  IndexRequest s;
  s.key = "age";
  ASSERT_TRUE(wa->createIndex(s));
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Àlfa", "bianchi", "abate", "Rossi", "Verdi", "Neri"}));
  EXPECT_TRUE(wa->seek(Value::number(50), false, false));
  EXPECT_EQ(wa->recno(), 3u);
  // A soft seek for 51 finds no equal key and stops on the next one, Neri at 60, record 5,
  // returning false.
  EXPECT_FALSE(wa->seek(Value::number(51), true, false));
  EXPECT_EQ(wa->recno(), 5u);
  IndexRequest d;
  d.key = "born";
  d.tag = "BORN";
  // The new BORN tag becomes controlling, so the date seek uses it; 1985-01-01 is abate, age 35,
  // record 6.
  ASSERT_TRUE(wa->createIndex(d));
  EXPECT_TRUE(wa->seek(Value::date(Date::fromYmd(1985, 1, 1)), false, false));
  EXPECT_EQ(wa->recno(), 6u);
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(WorkAreaTest, KeyCountAndKeyPosition) {
  WorkArea* wa = makePeople("p", people);
  IndexRequest s;
  s.key = "name";
  ASSERT_TRUE(wa->createIndex(s));
  EXPECT_EQ(wa->keyCount(), 6u);
  // keyNo counts from 1 within the controlling order, and gotoKeyNo reaches each position.
  for (uint64_t n = 1; n <= 6; ++n) {
    ASSERT_TRUE(wa->gotoKeyNo(n));
    EXPECT_EQ(wa->keyNo(), n);
  }
  wa->gotoKeyNo(3);
  EXPECT_EQ(wa->get(0).asText(), "Rossi     ");
  // A position past the key count leaves the area at eof.
  wa->gotoKeyNo(7);
  EXPECT_TRUE(wa->eof());
  EXPECT_DOUBLE_EQ(eval("ORDKEYCOUNT()").asNumber(), 6);
}

// Scope bounds compare as prefixes of the city+name key, so "Milano" to "Napoli" takes both Milano
// records and Àlfa. keyCount and keyNo count inside the scope only.
TEST_F(WorkAreaTest, TopAndBottomScopes) {
  WorkArea* wa = makePeople("sc", people);
  IndexRequest s;
  s.key = "city+name";
  ASSERT_TRUE(wa->createIndex(s));
  wa->setScope(Value::text("Milano"), Value::text("Napoli"));
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Neri", "bianchi", "Àlfa"}));
  EXPECT_EQ(namesBackward(wa), (std::vector<std::string>{"Àlfa", "bianchi", "Neri"}));
  EXPECT_EQ(wa->keyCount(), 3u);
  wa->goTop();
  EXPECT_EQ(wa->keyNo(), 1u);
  // A key outside the scope is not found and leaves eof; empty Values clear both bounds.
  EXPECT_FALSE(wa->seek(Value::text("Roma"), false, false));
  EXPECT_TRUE(wa->eof());
  wa->setScope(Value::text("Roma"), Value::text("Roma"));
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Rossi", "Verdi"}));
  wa->setScope(Value(), Value());
  EXPECT_EQ(names(wa).size(), 6u);
}

// A soft seek lands on the first entry of the scope at or after the key:
// a key before the scope (the empty key too) gives the scope's first entry.
TEST_F(WorkAreaTest, SoftSeekInsideTheScope) {
  // Cases: the empty key and "Ancona" lie before the scope and land on its first entry, Neri;
  // "Milano" lands there too; "Roma" lies past the scope, giving eof.
  WorkArea* wa = makePeople("ss", people);
  IndexRequest s;
  s.key = "city+name";
  ASSERT_TRUE(wa->createIndex(s));
  wa->setScope(Value::text("Milano"), Value::text("Napoli"));
  struct Case {
    const char* key;
    const char* name;  // "" : end of file
  };
  const Case cases[] = {{"", "Neri"}, {"Ancona", "Neri"}, {"Milano", "Neri"}, {"Roma", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    wa->seek(Value::text(c.key), true, false);
    if (!*c.name) {
      EXPECT_TRUE(wa->eof());
      continue;
    }
    ASSERT_FALSE(wa->eof());
    const std::string name = std::string(wa->get(0).asText());
    EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), c.name);
  }
}

TEST_F(WorkAreaTest, FilterFromExpressionText) {
  WorkArea* wa = makePeople("f", people);
  // CITY is padded to eight characters but still matches 'Roma'; Neri joins through age 60. An
  // empty text clears the filter.
  ASSERT_TRUE(wa->setFilter("city = 'Roma' .or. age > 55"));
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Rossi", "Verdi", "Neri"}));
  EXPECT_EQ(namesBackward(wa), (std::vector<std::string>{"Neri", "Verdi", "Rossi"}));
  wa->setFilter("");
  EXPECT_EQ(names(wa).size(), 6u);
}

// cities is indexed on CITY, so that relation seeks its key; log has no order, and the age / 10
// relation moves it by record number with the fraction dropped: 40 goes to 4, 30 to 3, 20 to 2, 35
// to 3.
TEST_F(WorkAreaTest, RelationsMoveTheChildren) {
  ASSERT_TRUE(areas().create(tmp.file("cities"), {{"CITY", 'C', 8, 0}, {"REGION", 'C', 10, 0}}));
  WorkArea* cities = areas().use(tmp.file("cities"), "", true, false);
  for (auto [c, r] : {std::pair{"Roma", "Lazio"}, {"Milano", "Lombardia"}, {"Napoli", "Campania"}}) {
    cities->append(true);
    cities->put(0, Value::text(c));
    cities->put(1, Value::text(r));
  }
  IndexRequest s;
  s.key = "city";
  ASSERT_TRUE(cities->createIndex(s));
  ASSERT_TRUE(areas().create(tmp.file("log"), {{"N", 'N', 5, 0}}));
  WorkArea* log = areas().use(tmp.file("log"), "", true, false);
  for (int i = 1; i <= 6; ++i) {
    log->append(true);
    log->put(0, Value::number(i));
  }
  WorkArea* wa = makePeople("r", people);
  ASSERT_TRUE(wa->addRelation(cities->number(), "city"));
  ASSERT_TRUE(wa->addRelation(log->number(), "age / 10"));
  struct Case {
    uint32_t recno;
    const char* region;
    bool childEof;
    uint32_t logRecno;
  } cases[] = {{1, "Lazio     ", false, 4}, {2, "Lombardia ", false, 3}, {4, "Campania  ", false, 2},
               {6, "          ", true, 3}};
  for (const auto& c : cases) {
    wa->goTo(c.recno);
    EXPECT_EQ(cities->get(1).asText(), c.region) << c.recno;
    EXPECT_EQ(cities->eof(), c.childEof);
    EXPECT_EQ(log->recno(), c.logRecno);
  }
  // The alias r comes from the file name; the parent area is still on record 6.
  EXPECT_EQ(eval("r->name").asText(), "abate     ");
  EXPECT_EQ(eval("cities->region").asText(), "          ");
  wa->goTop();
  EXPECT_EQ(eval("cities->region").asText(), "Lazio     ");
  // A cycle of relations ends; an area is not its own child.
  EXPECT_FALSE(wa->addRelation(wa->number(), "city"));
  // Now cities drives wa back: wa on record 3 (Verdi, Roma) moves cities to Roma, which moves wa
  // to record 1 and stops there rather than cycling.
  ASSERT_TRUE(cities->addRelation(wa->number(), "1"));
  wa->goTo(3);
  EXPECT_EQ(cities->get(1).asText(), "Lazio     ");
  EXPECT_EQ(wa->recno(), 1u);  // moved once by its child, and no further
}

// The build starts at the current record because of the WHILE condition: from record 2, Verdi is
// dropped by FOR (age 50) and record 6 ends the WHILE, so Rossi at record 1 is never visited,
// leaving Àlfa, Neri and bianchi.
TEST_F(WorkAreaTest, TemporaryIndexWithForAndWhileInMemory) {
  WorkArea* wa = makePeople("t", people);
  wa->goTo(2);
  IndexRequest s;
  s.file = "mem:tmpidx";
  s.key = "name";
  s.forCond = "age != 50";
  s.whileCond = "recno() <= 5";
  int calls = 0;
  // The progress callback must run at least once and never report more done than total.
  s.progress = [&](uint32_t done, uint32_t total) {
    ++calls;
    EXPECT_LE(done, total);
  };
  ASSERT_TRUE(wa->createIndex(s));
  EXPECT_GT(calls, 0);
  EXPECT_EQ(wa->order(), 1);
  // The tag is named from the file part of the mem: name, upper case.
  EXPECT_EQ(wa->controlling()->name(), "TMPIDX");
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Àlfa", "Neri", "bianchi"}));
  // Writes keep the temporary index too.
  wa->goTo(1);
  wa->put(2, Value::number(99));
  EXPECT_TRUE(wa->verify().empty());
  // Destroying the only order returns the area to natural order with none left.
  EXPECT_TRUE(wa->destroyOrder("TMPIDX"));
  EXPECT_EQ(wa->order(), 0);
  EXPECT_EQ(wa->orderCount(), 0);
}

// An order whose key and condition the caller compiled: the same records,
// the same order and the same upkeep as from the texts.
TEST_F(WorkAreaTest, TemporaryOrderFromReadyKeyAndCondition) {
  // readyKey and readyFor take the place of compiling the key and FOR texts; readyKey joins the
  // padded CITY and NAME values, just as city+name does, and keys counts its calls to prove it is
  // used.
  WorkArea* wa = makePeople("r", people);
  IndexRequest s;
  s.file = "mem:ready.cdx";
  s.key = "city+name";
  s.forCond = "age != 50";
  int keys = 0;
  s.readyKey = [&] {
    ++keys;
    return Value::text(std::string(wa->get(1).asText()) + std::string(wa->get(0).asText()));
  };
  s.readyFor = [&] { return Value::logical(wa->get(2).asNumber() != 50); };
  ASSERT_TRUE(wa->createIndex(s));
  EXPECT_GT(keys, 0);
  // Verdi (age 50) fails the condition, leaving five names.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Neri", "bianchi", "Àlfa", "Rossi", "abate"}));
  wa->setScope(Value::text("Milano"), Value::text("Milano"));
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Neri", "bianchi"}));
  wa->setScope(Value(), Value());
  // Moving Verdi to 51 makes the condition true, so the write adds the entry and all six records
  // are listed.
  ASSERT_TRUE(wa->goTo(3));  // Verdi, 50: now in the order
  wa->put(2, Value::number(51));
  EXPECT_TRUE(wa->verify().empty());
  EXPECT_EQ(names(wa).size(), 6u);
  // Built like an order from the texts.
  IndexRequest texts = s;
  texts.file = "mem:texts.cdx";
  texts.readyKey = {};
  texts.readyFor = {};
  const std::vector<std::string> fromReady = names(wa);
  ASSERT_TRUE(wa->createIndex(texts));
  EXPECT_EQ(names(wa), fromReady);
}

// The key buffers of a build are kept for the next one: a build inside
// another (here from the outer order's condition) and a smaller build after
// a larger one each end up with exactly their own keys.
TEST_F(WorkAreaTest, OrdersBuiltInsideAnotherAndInTurnHoldOnlyTheirKeys) {
  // The outer condition runs once per record, and the nested flag makes only the first call build
  // the inner order, so a build runs inside another exactly once.
  WorkArea* inner = makePeople("inner", {{"Zeta", "Bari", 70}, {"Alfa", "Bari", 71}});
  WorkArea* wa = makePeople("outer", people);
  IndexRequest innerOrder;
  innerOrder.file = "mem:inner.cdx";
  innerOrder.key = "name";
  bool nested = false;
  IndexRequest outer;
  outer.file = "mem:outer.cdx";
  outer.key = "name";
  outer.readyFor = [&] {
    if (!nested) nested = inner->createIndex(innerOrder);
    return Value::logical(true);
  };
  ASSERT_TRUE(wa->createIndex(outer));
  EXPECT_TRUE(nested);
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Àlfa", "Neri", "Rossi", "Verdi", "abate", "bianchi"}));
  EXPECT_EQ(names(inner), (std::vector<std::string>{"Alfa", "Zeta"}));
  IndexRequest older;
  older.file = "mem:older.cdx";
  older.key = "name";
  older.forCond = "age > 45";
  ASSERT_TRUE(wa->createIndex(older));
  // Only ages over 45 qualify, Neri 60 and Verdi 50, in name order; a larger build came just
  // before.
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Neri", "Verdi"}));
  EXPECT_TRUE(wa->verify().empty());
  EXPECT_TRUE(inner->verify().empty());
}

// makePeople leaves its area current, so every function here acts on FX. FIELDPUT(3, 51) writes
// AGE of record 3; DBSKIP() steps one record, 3 to 4; DBAPPEND raises LASTREC from 6 to 7;
// DBSTRUCT lists the five fields.
TEST_F(WorkAreaTest, TableFunctionsInExpressions) {
  makePeople("fx", people);
  EXPECT_DOUBLE_EQ(eval("LASTREC()").asNumber(), 6);
  EXPECT_DOUBLE_EQ(eval("RECCOUNT()").asNumber(), 6);
  eval("DBGOTO(3)");
  EXPECT_EQ(eval("name").asText(), "Verdi     ");
  EXPECT_EQ(eval("FX->city").asText(), "Roma    ");
  EXPECT_DOUBLE_EQ(eval("FIELDPOS('age')").asNumber(), 3);
  EXPECT_EQ(eval("FIELDNAME(2)").asText(), "CITY");
  EXPECT_DOUBLE_EQ(eval("FCOUNT()").asNumber(), 5);
  EXPECT_DOUBLE_EQ(eval("FIELDGET(3)").asNumber(), 50);
  eval("FIELDPUT(3, 51)");
  EXPECT_DOUBLE_EQ(eval("age").asNumber(), 51);
  eval("DBSKIP()");
  EXPECT_DOUBLE_EQ(eval("RECNO()").asNumber(), 4);
  eval("DBGOBOTTOM()");
  eval("DBSKIP(1)");
  EXPECT_TRUE(eval("EOF()").asLogical());
  eval("DBGOTOP()");
  EXPECT_TRUE(!eval("BOF()").asLogical());
  eval("DBDELETE()");
  EXPECT_TRUE(eval("DELETED()").asLogical());
  eval("DBRECALL()");
  EXPECT_FALSE(eval("DELETED()").asLogical());
  EXPECT_EQ(eval("ALIAS()").asText(), "FX");
  EXPECT_DOUBLE_EQ(eval("SELECT('FX')").asNumber(), areas().currentNumber());
  EXPECT_TRUE(eval("USED()").asLogical());
  eval("DBAPPEND()");
  EXPECT_DOUBLE_EQ(eval("LASTREC()").asNumber(), 7);
  EXPECT_TRUE(eval("RLOCK()").asLogical());
  EXPECT_TRUE(eval("FLOCK()").asLogical());
  eval("DBUNLOCK()");
  EXPECT_FALSE(eval("NETERR()").asLogical());
  Value st = eval("DBSTRUCT()");
  ASSERT_TRUE(st.isArray());
  EXPECT_EQ(st.asArray()->items.size(), 5u);
  // After the area is closed, USED is false and EOF reads true for the empty area.
  eval("DBCLOSEAREA()");
  EXPECT_FALSE(eval("USED()").asLogical());
  EXPECT_TRUE(eval("EOF()").asLogical());
}

TEST_F(WorkAreaTest, FiltersScopesAndOrdersThroughFunctions) {
  WorkArea* wa = makePeople("fn", people);
  // A block alone filters without text; the second call also passes the text that DBFILTER later
  // returns.
  eval("DBSETFILTER({|| age > 45})");
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Verdi", "Neri"}));
  eval("DBSETFILTER({|| age < 35}, 'age < 35')");
  EXPECT_EQ(eval("DBFILTER()").asText(), "age < 35");
  EXPECT_EQ(names(wa), (std::vector<std::string>{"bianchi", "Àlfa"}));
  eval("DBCLEARFILTER()");
  EXPECT_EQ(names(wa).size(), 6u);
  IndexRequest s;
  s.key = "city";
  s.tag = "CITY";
  ASSERT_TRUE(wa->createIndex(s));
  IndexRequest n;
  n.key = "name";
  n.tag = "NAME";
  ASSERT_TRUE(wa->createIndex(n));
  // ORDSETFOCUS returns the name of the order it replaces, NAME, the last one created, and CITY,
  // created first, is order 1.
  EXPECT_EQ(eval("ORDSETFOCUS('CITY')").asText(), "NAME");
  EXPECT_DOUBLE_EQ(eval("INDEXORD()").asNumber(), 1);
  // Scope 0 is the top bound and 1 the bottom; NIL clears each.
  eval("ORDSCOPE(0, 'Roma')");
  eval("ORDSCOPE(1, 'Roma')");
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Rossi", "Verdi"}));
  EXPECT_DOUBLE_EQ(eval("ORDKEYCOUNT()").asNumber(), 2);
  eval("ORDSCOPE(0, NIL)");
  eval("ORDSCOPE(1, NIL)");
  EXPECT_DOUBLE_EQ(eval("ORDKEYCOUNT()").asNumber(), 6);
  EXPECT_EQ(eval("ORDKEY(2)").asText(), "name");
  EXPECT_EQ(eval("ORDNAME(2)").asText(), "NAME");
  // Seeking in the CITY order lands on its first key, position 1.
  EXPECT_TRUE(eval("DBSEEK('Milano')").asLogical());
  EXPECT_DOUBLE_EQ(eval("ORDKEYNO()").asNumber(), 1);
}

TEST_F(WorkAreaTest, UseErrorsAreRaised) {
  // A missing table raises an open error carrying the operating system code in osCode.
  auto e = testing::caught([&] { areas().use(tmp.file("nothing"), "", false, false); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->genCode, eg::kOpen);
  EXPECT_EQ(e->subCode, sub::kTableOpen);
  EXPECT_EQ(e->osCode, 2);
  makePeople("x", people, true);
  // A second Runtime acts as another workstation: its shared open of the table held exclusively
  // above fails with osCode 32 and sets netErr.
  Runtime other;
  auto e2 = testing::caught([&] { other.service<WorkAreas>().use(tmp.file("x"), "", false, false); });
  ASSERT_TRUE(e2);
  EXPECT_EQ(e2->osCode, 32);
  EXPECT_TRUE(other.service<WorkAreas>().netErr());
  // 12345 needs five digits and AGE is only three wide.
  auto e3 = testing::caught([&] { areas().current()->put(2, Value::number(12345)); });
  ASSERT_TRUE(e3);
  EXPECT_EQ(e3->subCode, sub::kDataWidth);
  ASSERT_TRUE(areas().create(tmp.file("y"), {{"A", 'C', 1, 0}}));
  // The alias x already belongs to the table opened by makePeople, so opening y under that alias,
  // in a free area, fails.
  auto e4 = testing::caught([&] { areas().use(tmp.file("y"), "x", false, false, areas().freeArea()); });
  ASSERT_TRUE(e4);
  EXPECT_EQ(e4->subCode, sub::kDupAlias);
}

// A damaged index file does not stop the table from being read: its orders
// stay out, the error names the file, and every write is refused until the
// index is rebuilt.
TEST_F(WorkAreaTest, DamagedIndexFileIsAnErrorNamingIt) {
  WorkArea* wa = makePeople("dmg", people);
  IndexRequest s;
  s.key = "name";
  ASSERT_TRUE(wa->createIndex(s));
  areas().closeAll();
  std::string cdx = Table::indexPath(tmp.file("dmg.dbf"));
  std::error_code ec;
  // Three damaged contents for the index: a run of 0xFF bytes, a block of zeros and an empty file.
  // Each time the table still opens with its six records, no orders, the Damaged state and an
  // error naming the index path.
  for (std::string bytes : {std::string(100, '\xFF'), std::string(1024, '\0'), std::string()}) {
    ASSERT_TRUE(fs().writeAll(cdx, bytes, ec));
    WorkArea* again = areas().use(tmp.file("dmg"), "", false, false);
    ASSERT_TRUE(again) << bytes.size();
    EXPECT_EQ(again->table().indexState(), IndexState::Damaged);
    EXPECT_EQ(again->orderCount(), 0);
    ASSERT_TRUE(again->table().indexError());
    EXPECT_EQ(again->table().indexError()->fileName, cdx);
    EXPECT_EQ(again->table().recCount(), people.size());
    // The append is refused with the stale-index code and recCount stays unchanged; closeAll must
    // succeed so the next round starts from a closed table.
    auto e = testing::caught([&] { again->append(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->subsystem, "DBFCDX");
    EXPECT_EQ(e->subCode, sub::kIndexStale);
    EXPECT_EQ(again->table().recCount(), people.size());
    ASSERT_TRUE(areas().closeAll());
  }
}

TEST_F(WorkAreaTest, IndexFilesOpenedByName) {
  WorkArea* wa = makePeople("ix", people);
  IndexRequest own;
  own.key = "name";
  ASSERT_TRUE(wa->createIndex(own));
  IndexRequest other;
  other.file = tmp.file("byage");
  other.key = "age";
  ASSERT_TRUE(wa->createIndex(other));
  EXPECT_EQ(wa->orderCount(), 2);
  // Clearing the list leaves one of the two orders.
  eval("ORDLISTCLEAR()");
  EXPECT_EQ(wa->orderCount(), 1);
  areas().closeAll();
  // With autOpen off the structural index is not opened with the table, so orders are added by
  // name below.
  rt.settings().autOpen = false;
  rt.settings().defaultPath = tmp.path();  // bare names are taken from the default folder
  wa = areas().use("ix", "", false, false);
  EXPECT_EQ(wa->orderCount(), 0);
  eval("ORDLISTADD('ix')");
  EXPECT_EQ(wa->orderCount(), 1);
  eval("ORDLISTADD('" + tmp.file("byage") + "')");
  ASSERT_EQ(wa->orderCount(), 2);
  wa->setOrder(2);
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Àlfa", "bianchi", "abate", "Rossi", "Verdi", "Neri"}));
  // A missing index file raises an open error with the index-open code.
  auto e = testing::caught([&] { eval("ORDLISTADD('" + tmp.file("nothere") + "')"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->genCode, eg::kOpen);
  EXPECT_EQ(e->subCode, sub::kIndexOpen);
  EXPECT_EQ(e->osCode, 2);
}

// One entry per city, the first record in record order: bianchi (2) before Neri for Milano, Rossi
// (1) before Verdi for Roma.
TEST_F(WorkAreaTest, UniqueTagHoldsOneRecordPerKey) {
  WorkArea* wa = makePeople("u", people);
  IndexRequest s;
  s.key = "city";
  s.unique = true;
  ASSERT_TRUE(wa->createIndex(s));
  EXPECT_EQ(names(wa), (std::vector<std::string>{"bianchi", "Àlfa", "Rossi", "abate"}));
  EXPECT_EQ(wa->keyCount(), 4u);
  EXPECT_TRUE(wa->verify().empty());
  ASSERT_TRUE(wa->append(true));
  // Record 7 takes Roma, which already has an entry, then Bari, which adds the fifth key; its seek
  // finds record 7.
  wa->put(1, Value::text("Roma"));  // a key already there: no second entry
  wa->put(1, Value::text("Bari"));
  wa->commit();
  EXPECT_EQ(wa->keyCount(), 5u);
  EXPECT_TRUE(wa->seek(Value::text("Bari"), false, false));
  EXPECT_EQ(wa->recno(), 7u);
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(WorkAreaTest, ZapPackAndReindex) {
  WorkArea* wa = makePeople("z", people);
  IndexRequest s;
  s.key = "name";
  ASSERT_TRUE(wa->createIndex(s));
  wa->goTo(1);
  wa->setDeleted(true);
  wa->goTo(4);
  wa->setDeleted(true);
  // Pack removes records 1 (Rossi) and 4 (Àlfa), leaves four records and rebuilds the order over
  // them.
  ASSERT_TRUE(wa->pack());
  EXPECT_EQ(wa->table().recCount(), 4u);
  EXPECT_EQ(names(wa), (std::vector<std::string>{"Neri", "Verdi", "abate", "bianchi"}));
  EXPECT_TRUE(wa->verify().empty());
  // After zap the table and order are empty, so goTop sets both eof and bof.
  ASSERT_TRUE(wa->zap());
  EXPECT_EQ(wa->table().recCount(), 0u);
  EXPECT_EQ(wa->keyCount(), 0u);
  wa->goTop();
  EXPECT_TRUE(wa->eof());
  EXPECT_TRUE(wa->bof());
}

}  // namespace
}  // namespace kob::dbf
