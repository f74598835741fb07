// TableVisit: the table's filter, order and record, and the selected area,
// put back however the visit ends; the end of file kept as end of file; the
// record found kept on request; a visit of a table not open. The visit by
// record bytes meets the records, and leaves the area where, the visit by
// number does: deleted records, a filter, a stop, an empty table, records
// held back by a group, another workstation writing between blocks. The
// numbered visit hands each record with its number.
#include "vorlan/data/table_visit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data_fixture.h"

namespace kob::data::test {
namespace {

class TableVisitTest : public DataTest {
 protected:
  TableVisitTest() {
    EXPECT_TRUE(areas().create(file("people.dbf"), {{"NAME", 'C', 10, 0}, {"AGE", 'N', 3, 0}}));
    people = areas().use(file("people.dbf"), "people", true, false);
    EXPECT_TRUE(people);
    const std::pair<const char*, int> rows[] = {{"Verdi", 50}, {"Bianchi", 30}, {"Rossi", 40}, {"Neri", 20}};
    for (const auto& [name, age] : rows) {
      EXPECT_TRUE(people->append(false));
      people->put(0, txt(name));
      people->put(1, num(age));
    }
    dbf::IndexRequest byName;
    byName.file = "mem:people_name";
    byName.tag = "NAME";
    byName.key = "NAME";
    EXPECT_TRUE(people->createIndex(byName));
    EXPECT_TRUE(people->setOrder(0));
    other = areas().select(0);
    people->goTo(2);
    people->setFilter("AGE > 25");
  }

  // Reorders, refilters and moves the table, as a visit's body does.
  void disturb(dbf::WorkArea& a) {
    a.setFilter("AGE < 45");
    a.setOrder(1);
    a.goBottom();
  }
  void expectPlaceBack(uint32_t recno) {
    EXPECT_EQ(people->filterText(), "AGE > 25");
    EXPECT_EQ(people->order(), 0);
    EXPECT_EQ(people->recno(), recno);
    EXPECT_FALSE(people->eof());
    EXPECT_EQ(areas().currentNumber(), other);
  }

  dbf::WorkArea* people = nullptr;
  int other = 0;
};

TEST_F(TableVisitTest, EveryEndPutsThePlaceAndTheSelectionBack) {
  enum class End { scope, earlyReturn, exception };
  for (End end : {End::scope, End::earlyReturn, End::exception}) {
    auto body = [&]() {
      TableVisit visit(rt, "PEOPLE");
      EXPECT_TRUE(visit);
      EXPECT_EQ(areas().currentNumber(), people->number());
      disturb(*visit);
      if (end == End::earlyReturn) return;
      if (end == End::exception) throw std::runtime_error("body failed");
      visit->goTop();
    };
    if (end == End::exception) EXPECT_THROW(body(), std::runtime_error);
    else body();
    expectPlaceBack(2);
    EXPECT_EQ(people->text("NAME"), "Bianchi   ");
  }
}

TEST_F(TableVisitTest, ATableInHandKeepsTheSelection) {
  {
    TableVisit visit(*people);
    EXPECT_EQ(areas().currentNumber(), other);
    disturb(*visit);
  }
  expectPlaceBack(2);
}

TEST_F(TableVisitTest, AFilterGivenAsABlockComesBackAsThatBlock) {
  int evaluated = 0;
  people->setFilter("{ people of age }", [&] {
    ++evaluated;
    return Value::logical(true);
  });
  {
    TableVisit visit(rt, "people");
    visit->setFilter("");
  }
  EXPECT_EQ(people->filterText(), "{ people of age }");
  people->goTop();
  EXPECT_GT(evaluated, 0);
}

TEST_F(TableVisitTest, EndOfFileStaysEndOfFileWhenRowsAreAdded) {
  people->goBottom();
  people->skip(1);
  ASSERT_TRUE(people->eof());
  {
    TableVisit visit(rt, "people");
    ASSERT_TRUE(visit->append(false));
    visit->put(0, txt("Gialli"));
    visit->put(1, num(33));
  }
  EXPECT_TRUE(people->eof());
  EXPECT_EQ(people->recno(), people->table().recCount() + 1);
}

TEST_F(TableVisitTest, KeptPositionStaysWithTheOrderAndFilterBack) {
  {
    TableVisit visit(rt, "people");
    disturb(*visit);
    visit->goTo(3);
    visit.keepPosition();
  }
  EXPECT_EQ(people->recno(), 3u);
  EXPECT_EQ(people->order(), 0);
  EXPECT_EQ(people->filterText(), "AGE > 25");
}

TEST_F(TableVisitTest, SelectionOnlyLeavesTheTableWhereTheBodyLeftIt) {
  {
    TableVisit visit(rt, "people", TableVisit::Keep::selection);
    visit->setOrder(1);
    visit->goTo(3);
  }
  EXPECT_EQ(people->order(), 1);
  EXPECT_EQ(people->recno(), 3u);
  EXPECT_EQ(areas().currentNumber(), other);
}

TEST_F(TableVisitTest, ATableNotOpenGivesAnEmptyVisitThatKeepsTheSelection) {
  {
    TableVisit visit(rt, "nothere");
    EXPECT_FALSE(visit);
    EXPECT_EQ(openArea(rt, "nothere"), nullptr);
  }
  EXPECT_EQ(areas().currentNumber(), other);
  EXPECT_EQ(openArea(rt, "People"), people);
  TableVisit none(static_cast<dbf::WorkArea*>(nullptr));
  EXPECT_FALSE(none);
}

// The names a skip in record order meets, and those visitByNumber meets.
std::vector<std::string> namesBySkip(dbf::WorkArea& a) {
  std::vector<std::string> names;
  a.setOrder(0);
  for (a.goTop(); !a.eof(); a.skip(1)) names.push_back(a.text("NAME"));
  return names;
}
std::vector<std::string> namesByNumber(dbf::WorkArea& a) {
  std::vector<std::string> names;
  EXPECT_TRUE(visitByNumber(a, [&] {
    names.push_back(a.text("NAME"));
    return true;
  }));
  return names;
}

TEST_F(TableVisitTest, VisitByNumberMeetsTheRecordsASkipMeets) {
  people->goTo(3);
  people->setDeleted(true);  // Rossi
  ASSERT_TRUE(people->commit());
  struct Case {
    bool hideDeleted;
    const char* filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {false, "", {"Verdi     ", "Bianchi   ", "Rossi     ", "Neri      "}},
      {true, "", {"Verdi     ", "Bianchi   ", "Neri      "}},
      {false, "AGE > 25", {"Verdi     ", "Bianchi   ", "Rossi     "}},
      {true, "AGE > 25", {"Verdi     ", "Bianchi   "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + (c.hideDeleted ? " hiding deleted" : ""));
    rt.settings().deleted = c.hideDeleted;
    people->setFilter(c.filter);
    EXPECT_EQ(namesBySkip(*people), c.names);
    EXPECT_EQ(namesByNumber(*people), c.names);
  }
}

TEST_F(TableVisitTest, VisitByNumberStopsWhenAskedAndMeetsNoRecordAddedOnTheWay) {
  people->setFilter("");
  int met = 0;
  EXPECT_TRUE(visitByNumber(*people, [&] {
    ++met;
    if (met == 1) {
      const uint32_t at = people->recno();
      EXPECT_TRUE(people->append(false));
      people->put(0, txt("Gialli"));
      EXPECT_TRUE(people->commit());
      people->goTo(at);
    }
    return true;
  }));
  EXPECT_EQ(met, 4);
  met = 0;
  EXPECT_TRUE(visitByNumber(*people, [&] { return ++met < 2; }));
  EXPECT_EQ(met, 2);
}

// A table of records wide enough to fill several blocks of the record cache,
// every seventh deleted; `other` is a second workstation.
class RecordBytesVisitTest : public DataTest {
 protected:
  static constexpr uint32_t kRows = 1000;
  RecordBytesVisitTest() {
    prepareRuntime(other, dir);
    EXPECT_TRUE(areas().create(file("wide.dbf"), {{"NAME", 'C', 200, 0}, {"AGE", 'N', 4, 0}}));
    dbf::WorkArea* a = areas().use(file("wide.dbf"), "wide", true, false);
    EXPECT_TRUE(a);
    for (uint32_t r = 1; r <= kRows; ++r) {
      EXPECT_TRUE(a->append(false));
      a->put(0, txt("N" + std::to_string(r)));
      a->put(1, num(r % 90));
      if (r % 7 == 0) a->setDeleted(true);
    }
    areas().closeAll();
  }
  dbf::WorkArea& use(Runtime& in, bool exclusive) {
    dbf::WorkArea* a = in.service<dbf::WorkAreas>().use(file("wide.dbf"), "wide", exclusive, false);
    EXPECT_TRUE(a);
    return *a;
  }

  // The records a visit met, whether it ended well, and the record it left current.
  struct Met {
    std::vector<std::string> records;
    bool ok = false;
    uint32_t recno = 0;
    bool operator==(const Met&) const = default;
  };
  // `each` is told each record met; false stops.
  template <class Each>
  static Met byNumber(dbf::WorkArea& a, Each&& each) {
    Met m;
    m.ok = visitByNumber(a, [&] {
      m.records.emplace_back(a.table().recordBytes());
      return each(m.records.size());
    });
    m.recno = a.recno();
    return m;
  }
  template <class Each>
  static Met byBytes(dbf::WorkArea& a, Each&& each) {
    Met m;
    m.ok = visitRecordBytes(a, [&](std::string_view record) {
      m.records.emplace_back(record);
      return each(m.records.size());
    });
    m.recno = a.recno();
    return m;
  }
  static bool all(size_t) { return true; }

  // A visit of the table: how it is opened and what it shows.
  struct Case {
    bool exclusive, hideDeleted;
    const char* filter;
    size_t stopAfter;  // 0: never stops
    size_t met;
  };
  static std::string traceOf(const Case& c) {
    return std::string(c.filter) + (c.exclusive ? " exclusive" : " shared") + (c.hideDeleted ? " hiding deleted" : "") +
           " stop " + std::to_string(c.stopAfter);
  }

  Runtime other;
};

TEST_F(RecordBytesVisitTest, MeetsTheRecordsAndLeavesTheAreaAsTheVisitByNumber) {
  const Case cases[] = {
      {false, true, "", 0, kRows - kRows / 7},
      {false, false, "", 0, kRows},
      {true, true, "", 0, kRows - kRows / 7},
      {false, true, "", 500, 500},
      {false, true, "AGE < 30", 0, 0},
      {true, false, "AGE >= 45", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(traceOf(c));
    rt.settings().deleted = c.hideDeleted;
    dbf::WorkArea& a = use(rt, c.exclusive);
    a.setFilter(c.filter);
    const auto each = [&](size_t n) { return c.stopAfter == 0 || n < c.stopAfter; };
    a.goTo(3);
    const Met want = byNumber(a, each);
    a.goTo(3);
    const Met got = byBytes(a, each);
    EXPECT_TRUE(got.ok);
    if (c.met > 0) {
      EXPECT_EQ(got.records.size(), c.met);
    }
    EXPECT_GT(got.records.size(), 0u);
    EXPECT_EQ(got, want);
    areas().closeAll();
  }
}

// The numbered visit hands each record with its own number (record n holds
// the name "N<n>"), the same records and numbers the visit by number meets,
// with deleted records shown or hidden, a filter, a stop, by moving or not.
TEST_F(RecordBytesVisitTest, HandsEachRecordWithItsNumber) {
  const Case cases[] = {
      {false, true, "", 0, kRows - kRows / 7},
      {true, false, "", 0, kRows},
      {false, false, "", 300, 300},
      {false, true, "AGE >= 45", 0, 0},
  };
  using Numbered = std::vector<std::pair<uint32_t, std::string>>;
  for (const Case& c : cases) {
    SCOPED_TRACE(traceOf(c));
    rt.settings().deleted = c.hideDeleted;
    dbf::WorkArea& a = use(rt, c.exclusive);
    a.setFilter(c.filter);
    Numbered want, got;
    EXPECT_TRUE(visitByNumber(a, [&] {
      want.emplace_back(a.recno(), a.table().recordBytes());
      return c.stopAfter == 0 || want.size() < c.stopAfter;
    }));
    const uint32_t wantRecno = a.recno();
    a.goTo(3);
    EXPECT_TRUE(visitNumberedRecords(a, [&](uint32_t recno, std::string_view record) {
      got.emplace_back(recno, record);
      return c.stopAfter == 0 || got.size() < c.stopAfter;
    }));
    EXPECT_EQ(a.recno(), wantRecno);
    if (c.met > 0) {
      EXPECT_EQ(got.size(), c.met);
    }
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got, want);
    for (const auto& [recno, record] : got) {
      const std::string name = "N" + std::to_string(recno) + " ";
      EXPECT_EQ(record.substr(1, name.size()), name);
      EXPECT_EQ(record[0] == '*', recno % 7 == 0);
    }
    areas().closeAll();
  }
}

TEST_F(RecordBytesVisitTest, AnEmptyTableMeetsNothingAndStaysAtEndOfFile) {
  ASSERT_TRUE(areas().create(file("none.dbf"), {{"NAME", 'C', 10, 0}}));
  dbf::WorkArea* a = areas().use(file("none.dbf"), "none", false, false);
  ASSERT_TRUE(a);
  const Met got = byBytes(*a, all);
  EXPECT_TRUE(got.ok);
  EXPECT_TRUE(got.records.empty());
  EXPECT_TRUE(a->eof());
  EXPECT_EQ(got, byNumber(*a, all));
}

// Records appended under the table's lock and held back by the group until
// it ends are met as the move meets them.
TEST_F(RecordBytesVisitTest, MeetsTheRecordsAGroupStillHolds) {
  dbf::WorkArea& a = use(rt, false);
  ASSERT_TRUE(a.lockFile());
  a.table().beginWrites();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(a.append(false));
    a.put(0, txt("HELD" + std::to_string(i)));
  }
  const Met got = byBytes(a, all);
  EXPECT_EQ(got.records.size(), kRows - kRows / 7 + 5);
  EXPECT_EQ(got.records.back().substr(1, 5), "HELD4");
  EXPECT_EQ(got.recno, kRows + 5);
  EXPECT_EQ(got, byNumber(a, all));
  Ref<ErrorObject> err;
  EXPECT_TRUE(a.table().endWrites(err));
  EXPECT_TRUE(a.unlock(0));
}

// Another workstation changes a record of a later block, and appends one,
// while the visit is under way: the change is met (the record cache held the
// old block from an earlier visit), the new record is not.
TEST_F(RecordBytesVisitTest, SeesWhatAnotherWorkstationWritesBetweenBlocks) {
  dbf::WorkArea& a = use(rt, false);
  dbf::WorkArea& b = use(other, false);
  for (bool bytes : {false, true}) {
    SCOPED_TRACE(bytes ? "by bytes" : "by number");
    const std::string name = bytes ? "BYTES" : "NUMBER";
    (void)byBytes(a, all);  // every block cached
    const auto each = [&](size_t n) {
      if (n == 10) {
        EXPECT_TRUE(b.lockRecord(900, false));
        b.goTo(900);
        b.put(0, txt(name));
        EXPECT_TRUE(b.append(false));
        b.put(0, txt("NEW" + name));
        EXPECT_TRUE(b.unlock(0));
      }
      return true;
    };
    const Met got = bytes ? byBytes(a, each) : byNumber(a, each);
    EXPECT_TRUE(got.ok);
    size_t seen = 0;
    for (const std::string& r : got.records) {
      if (r.substr(1, name.size() + 1) == name + " ") ++seen;
      EXPECT_NE(r.substr(1, name.size() + 4), "NEW" + name + " ");
    }
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(got.recno, a.table().recCount() - 1);
  }
}

}  // namespace
}  // namespace kob::data::test
