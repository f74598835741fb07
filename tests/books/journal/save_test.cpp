// The save of plain documents: new documents, re-saves in place (same
// records, added rows appended, removed rows deleted, B and L rows kept),
// the balance check of F10, exact cent totals, removal of whole documents,
// and the checker of the books after each scenario.
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "books/journal/balance.h"
#include "books/journal/journal_grid.h"

namespace kob::journal::test {
namespace {

class Save : public JournalTest {
 protected:
  void SetUp() override { openJournal(); }

  std::vector<uint32_t> records(const std::string& type, const std::string& number, Date date) {
    std::vector<uint32_t> out;
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    const std::string key = date.dtos() + type + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      if (m.get(m.fieldPos("DATA") - 1).asDate().dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      out.push_back(m.recno());
    }
    return out;
  }
  // Appends a raw row of letter `letter` to a stored document.
  void rawRow(const std::string& type, const std::string& number, Date date, const char* letter, double debit,
              double credit) {
    dbf::WorkArea& m = area("mov");
    m.append(false);
    m.put(m.fieldPos("DATA") - 1, Value::date(date));
    m.put(m.fieldPos("CAUS") - 1, txt(type));
    m.put(m.fieldPos("CDOC") - 1, txt("P"));
    m.put(m.fieldPos("NDOC") - 1, txt(number));
    m.put(m.fieldPos("RIGA") - 1, txt(letter));
    m.put(m.fieldPos("CONTIP") - 1, txt("F"));
    m.put(m.fieldPos("DARE") - 1, num(debit));
    m.put(m.fieldPos("AVERE") - 1, num(credit));
    m.commit();
    m.unlock(0);
  }
  bool saveEdited(const std::vector<Row>& rows) {
    fillEdit(rows);
    select("mov");
    return ok("MEMMOVPN");
  }
};

TEST_F(Save, NewDocumentRowsAndLetters) {
  const std::string n = saveNew("P ", day(3, 5),
                                {{"G", "100104", "D", 100}, {"D", "", "", 0, "nota"}, {"G", "160201", "A", 100}});
  EXPECT_EQ(n, "000001");
  // Description rows come right after the head row when read again.
  EXPECT_EQ(stored("P ", n, day(3, 5)),
            (std::vector<std::string>{"A G 100104 100.00 0.00", "D D        0.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();
}

TEST_F(Save, ReSavesRewriteInPlace) {
  const Date d = day(4, 2);
  const std::vector<Row> three = {{"G", "100104", "D", 30}, {"G", "100104", "D", 70}, {"G", "160201", "A", 100}};
  const std::string n = saveNew("P ", d, three);
  const std::vector<uint32_t> first = records("P ", n, d);
  ASSERT_EQ(first.size(), 3u);
  struct Case {
    const char* what;
    std::vector<Row> rows;
    size_t count;
    bool sameFirstRecords;
  };
  const Case cases[] = {
      {"unchanged", three, 3, true},
      {"a row added", {{"G", "100104", "D", 30}, {"G", "100104", "D", 70}, {"G", "160201", "A", 60}, {"G", "160201", "A", 40}}, 4, true},
      {"rows removed", {{"G", "100104", "D", 50}, {"G", "160201", "A", 50}}, 2, true},
  };
  for (const Case& c : cases) {
    reopen("P ", n, d);
    const std::vector<uint32_t> before = records("P ", n, d);
    EXPECT_TRUE(saveEdited(c.rows)) << c.what;
    const std::vector<uint32_t> after = records("P ", n, d);
    EXPECT_EQ(after.size(), c.count) << c.what;
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
      EXPECT_EQ(after[i], before[i]) << c.what << " row " << i;
    expectSoundBooks();
  }
  // Unchanged re-save: the same values.
  reopen("P ", n, d);
  const auto values = stored("P ", n, d);
  EXPECT_TRUE(saveEdited({{"G", "100104", "D", 50}, {"G", "160201", "A", 50}}));
  EXPECT_EQ(stored("P ", n, d), values);
}

TEST_F(Save, WithholdingAndOpenItemRowsSurvive) {
  const Date d = day(5, 10);
  // A payment of an invoice: the head and a second supplier row refer to it.
  auto paying = [&](double amount) {
    EditRow r{"F", "000001", "", "D", amount};
    r.refDate = day(4, 1);
    r.refType = "A ";
    r.refNumber = "000007";
    return r;
  };
  newDocument("P ", "000001", d);
  area("tmov").zap();
  appendEditRow(area("tmov"), paying(60));
  appendEditRow(area("tmov"), paying(40));
  appendEditRow(area("tmov"), EditRow{"G", "100104", "", "A", 100});
  select("mov");
  ASSERT_TRUE(ok("MEMMOVPN"));
  rawRow("P ", "000001", d, "B", 100, 20);
  rawRow("P ", "000001", d, "L", 0, 0);
  // Re-saved without the withholding attached while a row still refers to
  // the invoice: the B row stays, as does the L row.
  reopen("P ", "000001", d);
  EXPECT_EQ(area("tmov").table().recCount(), 3u);  // B and L are not edited
  select("mov");
  ASSERT_TRUE(ok("MEMMOVPN"));
  auto rows = stored("P ", "000001", d);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].substr(0, 1), "B");
  // No row but the head refers to it any more: the B row and the head's
  // reference go; the L row stays.
  reopen("P ", "000001", d);
  dbf::WorkArea& t = area("tmov");
  t.goTo(2);
  t.put(t.fieldPos("NDOCUM") - 1, txt(""));
  t.put(t.fieldPos("CDOCUM") - 1, txt(""));
  t.put(t.fieldPos("DDOCUM") - 1, Value::date(Date()));
  t.commit();
  select("mov");
  ASSERT_TRUE(ok("MEMMOVPN"));
  rows = stored("P ", "000001", d);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].substr(0, 1), "L");
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(d.dtos() + "P 000001A"), false, false) && m.found());
  EXPECT_EQ(m.text("NDOCUM"), "      ");
  expectSoundBooks();
}

TEST_F(Save, BalanceCheckOfF10) {
  rt.service<Variables>().setPublic("MDOCGELATO", yes(false));
  fillEdit({{"G", "100104", "D", 100}, {"G", "160201", "A", 99.99}});
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("TABCTRLPN"));
  EXPECT_TRUE(sawText("Errore nel documento :0,01"));
  EXPECT_TRUE(sawText("Dare  : 100,00"));
  EXPECT_TRUE(sawText("Avere :  99,99"));
  fillEdit({{"G", "100104", "D", 100}, {"G", "160201", "A", 100}, {"G", "", "A", 5}});
  EXPECT_TRUE(ok("TABCTRLPN"));  // a row without account counts 0
  rt.service<Variables>().setPublic("MDOCGELATO", yes(true));
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("TABCTRLPN"));
  EXPECT_TRUE(sawText("Documento congelato"));
}

TEST_F(Save, CentsAddUpExactly) {
  std::vector<Row> rows;
  rows.push_back({"G", "100104", "D", 1000.00});
  for (int i = 0; i < 10000; ++i) rows.push_back({"G", "160201", "A", 0.10});
  fillEdit(rows);
  select("tmov");
  const DebitCredit t = Balance::plain(rt);
  EXPECT_EQ(t.debit, 100000);
  EXPECT_EQ(t.credit, 100000);
  EXPECT_TRUE(t.balanced());
  // VAT on the platform's rounding: 5.75 at 22 % is 1.27, 1.45 at 10 % is 0.15.
  VatSummary s;
  s.add(5.75, 1.27, 22);
  s.add(1.45, 0.15, 10);
  EXPECT_EQ(s.computedVat(), 127 + 15);
  EXPECT_TRUE(s.withinTolerance());
}

TEST_F(Save, VatToleranceIsOneCent) {
  struct Case {
    double typedVat;
    bool accepted;
  };
  const Case cases[] = {{22.00, true}, {22.01, true}, {21.99, true}, {22.02, false}, {21.98, false}};
  for (const Case& c : cases) {
    VatSummary s;
    s.add(100, c.typedVat, 22);
    EXPECT_EQ(s.withinTolerance(), c.accepted) << c.typedVat;
  }
  VatSummary nonTaxable;
  nonTaxable.add(50, 0, 74);  // codes of 50 and above: rate 0
  EXPECT_EQ(nonTaxable.entries().front().rate, 0);
}

TEST_F(Save, DuplicateAnnualNumberRefusedWhateverTheDate) {
  const std::vector<Row> pair = {{"G", "100104", "D", 10}, {"G", "160201", "A", 10}};
  saveNew("P ", day(6, 1), pair);
  newDocument("P ", "000001", day(6, 2));
  fillEdit(pair);
  select("mov");
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("MEMMOVPN"));
  EXPECT_TRUE(sawText("Documento non memorizzato."));
  EXPECT_EQ(stored("P ", "000001", day(6, 2)).size(), 0u);
  EXPECT_EQ(area("tmov").table().recCount(), 2u);  // the rows stay in the edit copy
  expectSoundBooks();
}

TEST_F(Save, RemovingADocumentLeavesNoKey) {
  const std::vector<Row> pair = {{"G", "100104", "D", 10}, {"G", "160201", "A", 10}};
  const std::string n = saveNew("P ", day(7, 1), pair);
  saveNew("P ", day(7, 1), pair);
  select("mov");
  EXPECT_TRUE(ok("DELAUTPN", {txt(day(7, 1).dtos() + "P " + n)}));
  EXPECT_TRUE(stored("P ", n, day(7, 1)).empty());
  EXPECT_EQ(stored("P ", "000002", day(7, 1)).size(), 2u);
  rt.settings().deleted = false;
  dbf::WorkArea& m = area("mov");
  int blanks = 0;
  for (m.setOrder(0), m.goTop(); !m.eof(); m.skip(1))
    if (m.deleted()) {
      ++blanks;
      EXPECT_EQ(m.text("CAUS") + m.text("NDOC") + m.text("RIGA"), std::string(9, ' '));
    }
  EXPECT_EQ(blanks, 2);
  rt.settings().deleted = true;
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::journal::test
