// TableVisit: the table's filter, order and record, and the selected area,
// put back however the visit ends; the end of file kept as end of file; the
// record found kept on request; a visit of a table not open.
#include "vorlan/data/table_visit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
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

}  // namespace
}  // namespace kob::data::test
