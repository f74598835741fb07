// Document numbering, stored dates, the date order of annual numbers, the
// automatic accounts, the year bounds and the document classes.
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "books/journal/numbering.h"

namespace kob::journal::test {
namespace {

// Each test opens the journal editor's tables first; the class and its helpers come from the
// journal fixture.
class Numbering : public JournalTest {
 protected:
  void SetUp() override { openJournal(); }
  // A balanced two-row document: 10 in debit on 100104 and 10 in credit on 160201.
  const std::vector<Row> pair = {{"G", "100104", "D", 10}, {"G", "160201", "A", 10}};
};

TEST_F(Numbering, NextNumbers) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Date>> before;  // saved first
    std::string type;
    Date date;
    std::string expected;
  };
  // The cases share one table, so documents saved for an earlier case stay. The last case saves
  // nothing and still sees the two "Z " documents of the second case, so it gets "000003" even for
  // January 1.
  const std::vector<Case> cases = {
      {"first of the year", {}, "P ", day(1, 10), "000001"},
      {"after two", {{"Z ", day(1, 10)}, {"Z ", day(2, 1)}}, "Z ", day(3, 1), "000003"},
      {"other types do not count", {{"BC", day(1, 10)}}, "AP", day(1, 10), "000001"},
      {"an earlier date still follows the last", {}, "Z ", day(1, 1), "000003"},
  };
  for (const Case& c : cases) {
    // Every earlier document is saved before the next number is asked for, so the count includes
    // them.
    for (const auto& [type, date] : c.before) saveNew(type, date, pair);
    select("mov");
    EXPECT_EQ(call("NEXTMOVPN", {txt(c.type), Value::date(c.date)}).textCopy(), c.expected) << c.what;
  }
  expectSoundBooks();
}

TEST_F(Numbering, MonthlySpanRestartsEveryMonth) {
  // Make "ZA" monthly: FILLER position 10 "M".
  select("tabe");
  dbf::WorkArea& t = area("tabe");
  t.setOrder(1);
  ASSERT_TRUE(t.seek(txt("CZA "), false, false) && t.found());
  ASSERT_TRUE(t.lockRecord(t.recno(), false));
  std::string filler = t.text("FILLER");
  // Index 9 is position 10 of FILLER, counted from one as in the comment above.
  filler[9] = 'M';
  t.put(t.fieldPos("FILLER") - 1, txt(filler));
  t.commit();
  // The lock taken before the change is released only after the commit.
  t.unlock(0);
  EXPECT_EQ(saveNew("ZA", day(1, 5), pair), "000001");
  EXPECT_EQ(saveNew("ZA", day(1, 6), pair), "000002");
  // The first February document starts again from "000001".
  EXPECT_EQ(saveNew("ZA", day(2, 1), pair), "000001");
  select("mov");
  // The January count still continues after the February save, at "000003".
  EXPECT_EQ(call("NEXTMOVPN", {txt("ZA"), Value::date(day(1, 30))}).textCopy(), "000003");
  EXPECT_EQ(call("NEXTMOVPN", {txt("ZA"), Value::date(day(3, 1))}).textCopy(), "000001");
  expectSoundBooks();
}

TEST_F(Numbering, DateOrderOfAnnualSalesNumbers) {
  // Sales documents are written here as plain rows only to place head rows.
  auto place = [&](const std::string& number, Date d) {
    newDocument("V ", number, d);
    // This is set after newDocument, which always sets class "P".
    rt.service<Variables>().setPublic("MCLASDOC", txt("V"));
    fillEdit(pair);
    select("mov");
    ASSERT_TRUE(ok("MEMMOVPN"));
  };
  place("000001", day(2, 1));
  place("000003", day(2, 20));
  struct Case {
    const char* number;
    Date date;
    bool refused;
  };
  // Number 000002 fits any date from Feb 1 to Feb 20, the dates of its neighbours, both ends
  // included. Jan 31 and Feb 21 are refused. Number 000004 needs a date on or after Feb 20, so Feb
  // 19 is refused and Mar 1 is accepted.
  const Case cases[] = {
      {"000002", day(2, 10), false}, {"000002", day(2, 1), false},  {"000002", day(2, 20), false},
      {"000002", day(1, 31), true},  {"000002", day(2, 21), true},  {"000004", day(2, 19), true},
      {"000004", day(3, 1), false},
  };
  for (const Case& c : cases) {
    auto conflict = journal::Numbering::dateOrderConflict(rt, "V ", c.number, c.date);
    EXPECT_EQ(conflict.has_value(), c.refused) << c.number << " " << c.date.dtos();
    if (conflict) {
      // rfind at position 0 checks that the message starts with this prefix.
      EXPECT_EQ(conflict->rfind("Esiste il documento V 0000", 0), 0u) << *conflict;
    }
  }
  // Plain documents are never tested.
  EXPECT_FALSE(journal::Numbering::dateOrderConflict(rt, "P ", "000001", day(1, 1)));
  EXPECT_EQ(journal::Numbering::storedDate(rt, "V ", "000003"), day(2, 20));
  EXPECT_FALSE(journal::Numbering::storedDate(rt, "V ", "000002"));
}

TEST_F(Numbering, MaxCodeAndCodesOfTheYear) {
  saveNew("P ", day(1, 10), pair);
  saveNew("P ", day(1, 11), pair);
  select("mov");
  // With two "P " documents stored the result is "3", one past the last. A type with none gives
  // "1".
  EXPECT_EQ(call("MAXCOD", {txt("NDOC"), txt("P "), num(3)}).textCopy(), "3");
  EXPECT_EQ(call("MAXCOD", {txt("NDOC"), txt("Q "), num(3)}).textCopy(), "1");
  EXPECT_EQ(call("INIDATANN").asDate(), day(1, 1));
  EXPECT_EQ(call("FINDATANN").asDate(), day(12, 31));
  EXPECT_EQ(call("CONTOAUTO", {txt("001")}).textCopy(), "160201");
  EXPECT_EQ(call("CONTOAUTO", {txt("015"), yes(false)}).textCopy(), "      ");
  EXPECT_EQ(call("WHATCLASDOC", {txt("NC")}).textCopy(), "V");
  EXPECT_EQ(call("WHATCLASDOC", {txt("P ")}).textCopy(), "P");
}

TEST_F(Numbering, MissingTypeAndAccountAreSaid) {
  backend->key(key::kEnter);
  EXPECT_EQ(call("WHATCLASDOC", {txt("QQ")}).textCopy(), " ");
  EXPECT_TRUE(sawText("Tipo documento inesistente"));
  backend->key(key::kEnter);
  EXPECT_EQ(call("CONTOAUTO", {txt("015")}).textCopy(), "      ");
  EXPECT_TRUE(sawText("Attenzione conto automatico 015 inesistente"));
}

}  // namespace
}  // namespace kob::journal::test
