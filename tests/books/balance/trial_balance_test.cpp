// The trial balance: hand-checked tables of a fixture journal, the same
// table whether the months are frozen or open, the modes against the
// opening, closing and second-series entries, a period that starts and ends
// inside frozen months, the parties' control accounts and the refusal of
// an unbalanced period.
#include <gtest/gtest.h>

#include "books/balance/statement_lines.h"
#include "books/balance/trial_table.h"
#include "tests/books/balance/balance_fixture.h"

namespace kob::balance::test {
namespace {

TEST_F(TrialBalanceTest, HandCheckedTable) {
  fixtureJournal();
  ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
  EXPECT_EQ(table(), (std::vector<std::string>{
                         "       |       20260101.00 20261231.00",
                         "C000001|       0.00 0.00 122.00 122.00 0.00 0.00",
                         "F000002|       0.00 0.00 0.00 61.00 0.00 61.00",
                         "G100104|       1000.00 0.00 1000.00 0.10 999.90 0.00",
                         "G140101|       0.00 0.00 122.00 122.00 0.00 0.00",
                         "G160201|       0.00 1000.00 122.10 1033.33 0.00 911.23",
                         "G170101|       0.00 0.00 0.00 22.00 0.00 22.00",
                         "G170102|       0.00 0.00 11.00 0.00 11.00 0.00",
                         "G200101|       0.00 0.00 0.00 61.00 0.00 61.00",
                         "G300101|       0.00 0.00 33.33 0.00 33.33 0.00",
                         "G300101|000003 0.00 0.00 50.00 0.00 50.00 0.00",
                         "G400101|       0.00 0.00 0.00 100.00 0.00 100.00",
                     }));
  std::optional<Period> p = TrialTable::period(area("prs"));
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->first, day(1, 1));
  EXPECT_EQ(p->last, day(12, 31));
}

TEST_F(TrialBalanceTest, FrozenMonthsGiveTheSameTableAsOpenOnes) {
  fixtureJournal();
  setFlags("NNNNNNNNNNNN");
  ASSERT_TRUE(build(day(1, 1), day(4, 30), "N"));
  const std::vector<std::string> open = table();
  for (const char* m : {"01", "02", "03", "04"}) freeze(m);
  setFlags("SSSSNNNNNNNN");
  ASSERT_TRUE(build(day(1, 1), day(4, 30), "N"));
  EXPECT_EQ(table(), open);
  ASSERT_EQ(open.size(), 12u);
  dbf::WorkArea& p = area("prs");
  for (p.goTop(); !p.eof(); p.skip(1))
    EXPECT_EQ(p.get(p.fieldPos("EDARE") - 1).asNumber() * p.get(p.fieldPos("EAVERE") - 1).asNumber(), 0.0)
        << p.text("CONTIP") << p.text("CODICE");
}

// 15 March to 20 May with January to May frozen: March from the 15th and May
// up to the 20th come from the journal, April from the progressives.
TEST_F(TrialBalanceTest, PeriodInsideFrozenMonths) {
  entry(day(3, 14), "P ", "100104", "160201", 1.00);   // before the period
  entry(day(3, 15), "P ", "100104", "160201", 2.00);
  entry(day(4, 10), "P ", "100104", "160201", 4.00);
  entry(day(5, 20), "P ", "100104", "160201", 8.00);
  entry(day(5, 21), "P ", "100104", "160201", 16.00);  // after it
  for (const char* m : {"01", "02", "03", "04", "05"}) freeze(m);
  setFlags("SSSSSNNNNNNN");
  // April's progressives alone would be read from `prg`: make them differ
  // from the journal to see which source was used.
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(4, 10).dtos()), true, false));
  for (const char* f : {"DARE", "AVERE"}) {
    ASSERT_TRUE(m.lockRecord(m.recno(), false));
    m.put(m.fieldPos(f) - 1, num(4.50));
    ASSERT_TRUE(m.commit());
    m.unlock(0);
    ASSERT_TRUE(m.skip(1));
  }
  ASSERT_TRUE(build(day(3, 15), day(5, 20), "N"));
  EXPECT_EQ(table(), (std::vector<std::string>{"       |       20260315.00 20260520.00",
                                               "G100104|       0.00 0.00 14.00 0.00 14.00 0.00",
                                               "G160201|       0.00 0.00 0.00 14.00 0.00 14.00"}));
}

// Where the opening, closing and second-series entries go in each mode:
// "opening debit / period debit" of the debited account.
TEST_F(TrialBalanceTest, ModesAgainstTypes) {
  struct Case {
    const char* mode;
    const char* type;
    const char* expected;
  };
  const Case cases[] = {
      {"N", "BA", "100.00 100.00"}, {"N", "BC", "0.00 0.00"},     {"N", "W ", "0.00 0.00"},
      {"N", "WA", "0.00 0.00"},     {"N", "WC", "0.00 0.00"},     {"N", "AP", "100.00 100.00"},
      {"S", "BA", "100.00 100.00"}, {"S", "BC", "0.00 100.00"},   {"S", "W ", "0.00 0.00"},
      {"S", "WA", "0.00 0.00"},     {"T", "BA", "100.00 100.00"}, {"T", "W ", "0.00 100.00"},
      {"T", "WA", "100.00 0.00"},   {"T", "WC", "0.00 0.00"},     {"T", "BC", "0.00 0.00"},
      {"W", "BA", "100.00 0.00"},   {"W", "W ", "0.00 100.00"},   {"W", "WA", "100.00 0.00"},
      {"W", "WC", "0.00 0.00"},     {"W", "P ", "0.00 0.00"},     {"N", "P ", "0.00 100.00"},
  };
  for (const Case& c : cases) {
    clearJournal();
    entry(day(6, 1), c.type, "100104", "160201", 100.00);
    ASSERT_TRUE(build(day(1, 1), day(12, 31), c.mode)) << c.mode << c.type;
    dbf::WorkArea& p = area("prs");
    ASSERT_TRUE(p.seek(txt("G100104"), false, false) && p.found()) << c.mode << c.type;
    EXPECT_EQ(money(p.get(p.fieldPos("ADARE") - 1).asNumber()) + " " + money(p.get(p.fieldPos("DARE") - 1).asNumber()),
              c.expected)
        << "mode " << c.mode << " type '" << c.type << "'";
    areas().close(p.number());
  }
}

TEST_F(TrialBalanceTest, ModeSReadsDecemberFromTheJournal) {
  entry(day(12, 31), "BC", "100104", "160201", 70.00);
  entry(day(12, 10), "P ", "100104", "160201", 5.00);
  freeze("12");
  setFlags("NNNNNNNNNNNS");
  ASSERT_TRUE(build(day(1, 1), day(12, 31), "S"));
  EXPECT_EQ(table()[1], "G100104|       0.00 0.00 75.00 0.00 75.00 0.00");
  ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
  EXPECT_EQ(table()[1], "G100104|       0.00 0.00 5.00 0.00 5.00 0.00");
}

// The stamp tells how the table was built: the mode, the day and the time;
// a stamp written before it said so reads as not known.
TEST_F(TrialBalanceTest, TheStampSaysHowTheTableWasBuilt) {
  entry(day(12, 31), "BC", "100104", "160201", 70.00);
  for (const char* mode : {"S", "N"}) {
    const Date before = Date::today();
    ASSERT_TRUE(build(day(1, 1), day(12, 31), mode));
    const std::optional<Period> p = TrialTable::period(area("prs"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->mode, mode[0]);
    EXPECT_TRUE(p->builtOn == before || p->builtOn == Date::today()) << p->builtOn.dtos();
    EXPECT_TRUE(p->builtAt >= 0 && p->builtAt <= 2359 && p->builtAt % 100 < 60) << p->builtAt;
  }
  dbf::WorkArea& prs = area("prs");
  prs.setOrder(1);
  ASSERT_TRUE(prs.goTop() && !prs.eof());
  ASSERT_TRUE(prs.lockRecord(prs.recno(), false));
  for (const char* f : {"ADARE", "AAVERE", "EDARE"}) prs.put(prs.fieldPos(f) - 1, num(0));
  ASSERT_TRUE(prs.commit());
  prs.unlock(0);
  const std::optional<Period> old = TrialTable::period(prs);
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->mode, ' ');
  EXPECT_TRUE(old->builtOn.empty());
  EXPECT_EQ(old->last, day(12, 31));
  for (char m : std::string("NSTW")) EXPECT_EQ(modeLetter(modeNumber(m)), m);
  EXPECT_EQ(modeNumber('X'), 0);
}

TEST_F(TrialBalanceTest, UnbalancedPeriodFailsAndLeavesNoPeriod) {
  entry(day(2, 1), "P ", "100104", "160201", 10.00);
  row(day(2, 2), "P ", "P", "A", "G", "100104", 0.01, 0);
  backend->key(key::kEnter);
  EXPECT_FALSE(build(day(1, 1), day(12, 31), "N"));
  EXPECT_TRUE(sawText("La situazione contabile non quadra:"));
  EXPECT_TRUE(sawText("Sbilancio :="));
  EXPECT_FALSE(TrialTable::period(area("prs")).has_value());
}

TEST_F(TrialBalanceTest, PartyWithoutControlAccountIsToldAndKept) {
  party("C", "000009", "");
  row(day(1, 5), "P ", "P", "A", "C", "000009", 10, 0);
  row(day(1, 5), "P ", "P", "R", "G", "160201", 0, 10);
  backend->key(key::kEnter);
  ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
  EXPECT_TRUE(sawText("Conto di aggancio errato in anagrafica C000009"));
  EXPECT_EQ(table()[1], "C000009|       0.00 0.00 10.00 0.00 10.00 0.00");
  EXPECT_EQ(table()[2], "G      |       0.00 0.00 10.00 0.00 10.00 0.00");
}

// PROGSEQ adds a stretch into an existing table and carries the running
// totals on; AGGRIEPCF adds the current party to its control account.
TEST_F(TrialBalanceTest, StretchAndControlAccountByName) {
  party("F", "000002", "200101");
  entry(day(1, 5), "P ", "100104", "160201", 3.00);
  entry(day(1, 31), "P ", "100104", "160201", 4.00);
  row(day(2, 1), "P ", "P", "A", "F", "000002", 0, 6);
  row(day(2, 1), "P ", "P", "R", "G", "100104", 6, 0);
  ASSERT_TRUE(build(day(1, 1), day(1, 31), "N"));
  EXPECT_TRUE(ok("PROGSEQ", {Value::date(day(2, 1)), Value(), txt("N"), num(1), num(1), Value()}));
  EXPECT_EQ(table()[1], "F000002|       0.00 0.00 0.00 6.00 0.00 0.00");
  EXPECT_EQ(table()[2], "G100104|       0.00 0.00 13.00 0.00 7.00 0.00");
  dbf::WorkArea& p = area("prs");
  ASSERT_TRUE(p.seek(txt("F000002"), false, false) && p.found());
  EXPECT_TRUE(ok("AGGRIEPCF"));
  EXPECT_EQ(p.text("CODICE"), "000002");
  EXPECT_EQ(table().back(), "G200101|       0.00 0.00 0.00 6.00 0.00 0.00");
}

// The print's lines: accounts under their 4-digit group with the group's
// total, sub-accounts summed, the excess from the summed progressives.
TEST_F(TrialBalanceTest, StatementLinesOfTheChart) {
  fixtureJournal();
  ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
  StatementOptions o;
  o.type = "G";
  o.name = [](const std::string&, const std::string& code, const std::string&) { return "N" + code; };
  std::vector<std::string> texts;
  for (const StatementLine& l : statementLines(area("prs"), o)) texts.push_back(lineText(l));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "1001 N1001", "100104 N100104 100000 10 99990 0", "Totale mastro : 100000 10 99990 0", "",
                       "1401 N1401", "140101 N140101 12200 12200 0 0", "Totale mastro : 12200 12200 0 0", "",
                       "1602 N1602", "160201 N160201 12210 103333 0 91123", "Totale mastro : 12210 103333 0 91123", "",
                       "1701 N1701", "170101 N170101 0 2200 0 2200", "170102 N170102 1100 0 1100 0",
                       "Totale mastro : 1100 2200 1100 2200", "",
                       "2001 N2001", "200101 N200101 0 6100 0 6100", "Totale mastro : 0 6100 0 6100", "",
                       "3001 N3001", "300101 N300101 8333 0 8333 0", "Totale mastro : 8333 0 8333 0", "",
                       "4001 N4001", "400101 N400101 0 10000 0 10000", "Totale mastro : 0 10000 0 10000", "",
                       "Totali : 133843 133843 109423 109423"}));
  o.type = "F";
  o.openOnly = true;
  ASSERT_EQ(statementLines(area("prs"), o).size(), 2u);
  o.type = "C";
  EXPECT_TRUE(statementLines(area("prs"), o).empty());  // the customer is settled
}

}  // namespace
}  // namespace kob::balance::test
