// The journal's gateway on a company folder: a posting that would leave a
// broken document, touch a frozen month or a closed year, or reuse a
// number writes nothing and says why in Italian; a month kept in step
// stays equal to its rows; a write fault comes back in the outcome.
#include <gtest/gtest.h>

#include "books/journal/journal_gateway.h"
#include "books/journal/month_freeze.h"
#include "journal_fixture.h"
#include "tests/support/journal_conditions.h"

namespace kob::journal::test {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// One journal row with type "P " and class 'P' by default. An empty code gives a row with no
// party, and the amounts are stored as Cents.
JournalRecord row(Date date, const std::string& number, RowLetter letter, const std::string& code, double debit,
                  double credit, const std::string& type = "P ", char cls = 'P') {
  JournalRecord r;
  r.date = date;
  r.type = type;
  r.cls = cls;
  r.number = number;
  r.letter = letter;
  r.kind = code.empty() ? PartyKind::None : PartyKind::Account;
  r.code = code;
  r.debit = Cents::of(debit);
  r.credit = Cents::of(credit);
  return r;
}

// A balanced document: the head row debits 100104 and a row credits 160201 with the same amount.
std::vector<JournalRecord> pair(Date date, const std::string& number, double amount, const std::string& type = "P ") {
  return {row(date, number, RowLetter::Head, "100104", amount, 0, type),
          row(date, number, RowLetter::Row, "160201", 0, amount, type)};
}

class JournalGatewayTest : public JournalTest {
 protected:
  void SetUp() override { openJournal(); }

  // Wraps the rows as one added document of one posting. Frozen months are refused unless the
  // caller says otherwise.
  common::Outcome post(std::vector<JournalRecord> rows, FrozenMonths frozen = FrozenMonths::Refuse,
                       bool closing = false) {
    Posting p;
    p.frozen = frozen;
    p.closingOfYear = closing;
    PostedDocument d;
    d.added = std::move(rows);
    p.documents.push_back(std::move(d));
    return JournalGateway::post(rt, p);
  }
  // Compared before and after a refusal to show that nothing reached mov.
  uint32_t rowCount() { return area("mov").table().recCount(); }

  // The month frozen as the freezing screen does it.
  void freeze(int month) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("prg")}));
    select("prg");
    // The progressives are written first; then the month's flag character, index month - 1,
    // becomes 'S'.
    ASSERT_TRUE(MonthFreeze::freeze(rt, zeroPadded(month, 2)).ok());
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("G000"), false, false) && t.found());
    std::string flags = t.text("DESCR");
    flags[static_cast<size_t>(month - 1)] = 'S';
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos("DESCR") - 1, txt(flags));
    t.commit();
    t.unlock(t.recno());
  }
};

TEST_F(JournalGatewayTest, EachBrokenDocumentIsRefusedAndNothingIsWritten) {
  select("tabe");
  // The flag record must exist, since without it every month counts as frozen and every case would
  // fail on that instead.
  ASSERT_TRUE(MonthFreeze::ensureFlags(rt));
  struct Case {
    const char* what;
    std::vector<JournalRecord> rows;
    const char* said;
  };
  const Date d = day(3, 10);
  // Each case breaks one rule: a missing head, two heads, debit 5.01 against credit 5.00, two
  // classes, an amount with an empty code, or a date in kYear + 1. Every message must also say
  // "non registrato".
  const Case cases[] = {
      {"no head", {row(d, "000001", RowLetter::Row, "100104", 5, 0), row(d, "000001", RowLetter::Row, "160201", 0, 5)},
       "manca la riga di testata"},
      {"two heads", {row(d, "000001", RowLetter::Head, "100104", 5, 0), row(d, "000001", RowLetter::Head, "160201", 0, 5)},
       "2 righe di testata"},
      {"one cent off", {row(d, "000001", RowLetter::Head, "100104", 5.01, 0), row(d, "000001", RowLetter::Row, "160201", 0, 5)},
       "dare 5,01 e avere 5,00 differiscono di 0,01"},
      {"two classes",
       {row(d, "000001", RowLetter::Head, "100104", 5, 0), row(d, "000001", RowLetter::Row, "160201", 0, 5, "P ", 'V')},
       "classi diverse"},
      {"amount without account",
       {row(d, "000001", RowLetter::Head, "100104", 5, 0), row(d, "000001", RowLetter::Row, "", 0, 5)},
       "importo senza conto"},
      {"another year", pair(Date::fromYmd(kYear + 1, 1, 2), "000001", 5), "data fuori dall'esercizio 2026"},
  };
  const uint32_t before = rowCount();
  for (const Case& c : cases) {
    const common::Outcome out = post(c.rows);
    EXPECT_FALSE(out.ok()) << c.what;
    EXPECT_NE(out.message.find(c.said), std::string::npos) << c.what << ": " << out.message;
    EXPECT_NE(out.message.find("non registrato"), std::string::npos) << c.what << ": " << out.message;
  }
  EXPECT_EQ(rowCount(), before);
  // The withholding and open-item rows stay out of the balance.
  std::vector<JournalRecord> withB = pair(d, "000002", 5);
  // The withholding row carries 3 of debit and no account, and the posting still passes.
  withB.push_back(row(d, "000002", RowLetter::Withholding, "", 3, 0));
  EXPECT_TRUE(post(withB).ok());
  expectSoundBooks();
}

TEST_F(JournalGatewayTest, ANumberInUseIsRefusedUnlessThePostingRemovesIt) {
  ASSERT_TRUE(post(pair(day(3, 10), "000001", 5)).ok());
  const uint32_t before = rowCount();
  common::Outcome same = post(pair(day(3, 10), "000001", 7));
  EXPECT_FALSE(same.ok());
  EXPECT_NE(same.message.find("gi\xE0 usato"), std::string::npos) << same.message;
  // A different date does not free the number; the message names the date of the document that
  // holds it.
  common::Outcome other = post(pair(day(3, 11), "000001", 7));
  EXPECT_EQ(other.message, "Il numero 000001 del tipo P  \xE8 gi\xE0 usato dal documento del 10/03/2026.");
  EXPECT_EQ(rowCount(), before);

  // The same number given again by a posting that removes the old rows.
  Posting again;
  PostedDocument old;
  dbf::WorkArea& m = area("mov");
  // Every live record of mov is listed for removal in the same posting that adds 000001 again, so
  // the number is free within that posting.
  for (m.goTop(); !m.eof(); m.skip(1))
    if (!m.deleted()) old.removed.push_back(m.recno());
  again.documents.push_back(old);
  PostedDocument fresh;
  fresh.added = pair(day(3, 11), "000001", 7);
  again.documents.push_back(fresh);
  ASSERT_TRUE(JournalGateway::post(rt, again).ok());
  EXPECT_EQ(stored("P ", "000001", day(3, 10)).size(), 0u);
  EXPECT_EQ(stored("P ", "000001", day(3, 11)).size(), 2u);

  // A number to take is taken under the locks.
  Posting take;
  PostedDocument next;
  next.added = pair(day(3, 12), "", 4);
  next.takeNumber = true;
  take.documents.push_back(next);
  ASSERT_TRUE(JournalGateway::post(rt, take).ok());
  // post writes the taken number back into the Posting it was given, so the caller reads it from
  // documents.front(). 000002 follows the 000001 already stored.
  EXPECT_EQ(take.documents.front().number, "000002");
  EXPECT_EQ(stored("P ", "000002", day(3, 12)).size(), 2u);
  expectSoundBooks();
}

// Several documents of one posting that take their numbers: each its own,
// one after the other in the order given, counted in its month for a
// monthly type; two of them on one day are checked each on its own.
TEST_F(JournalGatewayTest, DocumentsTakingNumbersInOnePostingTakeOneEach) {
  struct Case {
    char span;
    std::vector<std::string> numbers;
  } cases[] = {{'A', {"000002", "000003", "000004", "000005"}}, {'M', {"000002", "000003", "000001", "000004"}}};
  for (const Case& c : cases) {
    areas().closeAll();
    openJournal();
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("CP  "), false, false) && t.found());
    std::string filler = padRight(t.text("FILLER"), 10);
    filler[9] = c.span;
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    t.commit();
    t.unlock(t.recno());
    dbf::WorkArea& m = area("mov");
    // Each case starts from an empty mov, with one 000001 on 1 March, so both spans count from the
    // same point.
    for (m.goTop(); !m.eof(); m.skip(1)) {
      ASSERT_TRUE(m.lockRecord(m.recno(), false));
      m.setDeleted(true);
      m.commit();
      m.unlock(m.recno());
    }
    ASSERT_TRUE(post(pair(day(3, 1), "000001", 1)).ok()) << c.span;
    // One of them broken: the posting writes nothing and names it.
    Posting broken;
    for (const Date d : {day(3, 12), day(3, 12)}) {
      PostedDocument next;
      next.added = pair(d, "", 4);
      next.takeNumber = true;
      broken.documents.push_back(next);
    }
    // The second document becomes debit 4 against credit 3. The whole posting is refused, the
    // message shows "?" where the untaken number would be, and no row is written.
    broken.documents.back().added.back().credit = Cents::of(3);
    const uint32_t before = rowCount();
    const common::Outcome refused = JournalGateway::post(rt, broken);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.message.find("Documento P ? del 12/03/2026 non registrato: dare 4,00 e avere 3,00"),
              std::string::npos)
        << refused.message;
    EXPECT_EQ(rowCount(), before);
    Posting take;
    for (const Date d : {day(3, 12), day(3, 12), day(4, 2), day(3, 20)}) {
      PostedDocument next;
      next.added = pair(d, "", 4);
      next.takeNumber = true;
      take.documents.push_back(next);
    }
    ASSERT_TRUE(JournalGateway::post(rt, take).ok()) << c.span;
    std::vector<std::string> taken;
    for (const PostedDocument& d : take.documents) {
      taken.push_back(d.number);
      EXPECT_EQ(stored("P ", d.number, d.added.front().date).size(), 2u) << c.span << " " << d.number;
    }
    EXPECT_EQ(taken, c.numbers) << c.span;
    expectSoundBooks();
  }
}

TEST_F(JournalGatewayTest, AFrozenMonthIsRefusedOrKeptInStep) {
  select("tabe");
  ASSERT_TRUE(MonthFreeze::ensureFlags(rt));
  ASSERT_TRUE(post(pair(day(6, 1), "000001", 100)).ok());
  ASSERT_TRUE(post(pair(day(7, 1), "000002", 40)).ok());
  freeze(6);
  const uint32_t before = rowCount();
  // June is frozen, so a new June document is refused with the month in the message.
  const common::Outcome refused = post(pair(day(6, 15), "000003", 10));
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message.find("Il mese 06/2026 \xE8 congelato"), std::string::npos) << refused.message;
  EXPECT_EQ(rowCount(), before);
  // A removal in the frozen month is refused just the same.
  Posting removal;
  PostedDocument gone;
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  // A soft seek on 1 June's date finds a June row, and removing it is refused too.
  ASSERT_TRUE(m.seek(txt(day(6, 1).dtos()), true, false));
  gone.removed.push_back(m.recno());
  removal.documents.push_back(gone);
  EXPECT_FALSE(JournalGateway::post(rt, removal).ok());
  // Kept in step: the rows and the month's progressives agree.
  ASSERT_TRUE(post(pair(day(6, 15), "000003", 10), FrozenMonths::KeepProgressives).ok());
  ASSERT_TRUE(post(pair(day(7, 2), "000004", 5)).ok());
  expectSoundBooks();
}

TEST_F(JournalGatewayTest, AClosedYearStaysClosed) {
  ASSERT_TRUE(post(pair(day(3, 1), "000001", 50)).ok());
  // A "BC" document dated 31 December closes the year, as yearClosed then reports.
  std::vector<JournalRecord> closing = pair(day(12, 31), "000010", 50, "BC");
  ASSERT_TRUE(post(closing).ok());
  ASSERT_TRUE(JournalGateway::yearClosed(rt));
  const uint32_t before = rowCount();
  const common::Outcome out = post(pair(day(5, 2), "000002", 8));
  EXPECT_FALSE(out.ok());
  // Any later posting gets the closedYearText message, which names the command that deletes the
  // closing.
  EXPECT_EQ(out.message, JournalGateway::closedYearText(kYear));
  EXPECT_NE(out.message.find("\"Cancella bilancio di chiusura\""), std::string::npos);
  EXPECT_EQ(rowCount(), before);
  // The closing's own removal is taken; then the year is open again.
  Posting removal;
  // closingOfYear lets the removal of the rows from 31 December onward through. With them gone the
  // year reopens and a May posting is taken again.
  removal.closingOfYear = true;
  PostedDocument gone;
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  for (m.seek(txt(day(12, 31).dtos()), true, false); !m.eof(); m.skip(1)) gone.removed.push_back(m.recno());
  removal.documents.push_back(gone);
  ASSERT_TRUE(JournalGateway::post(rt, removal).ok());
  EXPECT_FALSE(JournalGateway::yearClosed(rt));
  EXPECT_TRUE(post(pair(day(5, 2), "000002", 8)).ok());
  expectSoundBooks();
}

KOB_JOURNAL_OTHER_WORKSTATION(JournalGatewayTest)

TEST_F(JournalGatewayTest, AnotherWorkstationsLockOrNumberWritesNothing) {
  const uint32_t before = rowCount();
  {
    // The other workstation holds the save lock for this block only.
    kob::testing::OtherWorkstation other(dir, "JournalGatewayTest.OtherWorkstation");
    ASSERT_TRUE(other.holdSaveLock());
    Posting p;
    // With no question asked and a wait of 0.5 s, the posting gives up on the lock and returns its
    // message without writing.
    p.options.askOnLock = false;
    p.options.lockSeconds = 0.5;
    p.documents.emplace_back();
    p.documents.back().added = pair(day(3, 10), "000001", 5);
    const common::Outcome out = JournalGateway::post(rt, p);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.message, "Archivio dei semafori bloccato da un altro utente.");
    EXPECT_EQ(rowCount(), before);
  }
  // Planned here, taken there, refused here.
  select("mov");
  // The number is planned here, then posted first by the other workstation with a 9 March date.
  // Our posting of the same number is refused and names that date.
  const std::string planned = call("NEXTMOVPN", {txt("P "), Value::date(day(3, 10))}).textCopy();
  ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, "JournalGatewayTest.OtherWorkstation", "P ", planned,
                                                   day(3, 9), "100104", "160201"));
  const common::Outcome out = post(pair(day(3, 10), planned, 5));
  EXPECT_EQ(out.message, "Il numero 000001 del tipo P  \xE8 gi\xE0 usato dal documento del 09/03/2026.");
  EXPECT_EQ(stored("P ", planned, day(3, 10)).size(), 0u);
  expectSoundBooks();
}

// The company on "mem:", where a write can be made to fail.
class JournalGatewayFault : public JournalGatewayTest {
 protected:
  // The company is opened on "mem:" so that a write to mov can be made to fail.
  void SetUp() override { openOnMemory(); }
};

TEST_F(JournalGatewayFault, AWriteFaultComesBackInTheOutcome) {
  // The failing write must leave no 1 June row of 000001 in mov.
  withMovFailing([&] { return post(pair(day(6, 1), "000001", 10)); });
  EXPECT_EQ(stored("P ", "000001", day(6, 1)).size(), 0u);
}

}  // namespace
}  // namespace kob::journal::test
