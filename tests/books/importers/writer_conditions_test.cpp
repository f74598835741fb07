// The importers' writers of the journal under the conditions every writer
// of the journal meets: a frozen month, a closed year, a number taken by
// another workstation between planning and writing, the save lock held by
// another workstation. The other workstation is a second real process. Each
// writer is told in Italian what became of its documents, writes nothing
// it was refused, and leaves books the checker finds sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "books/importers/analytic_fix.h"
#include "books/importers/import_summary.h"
#include "books/importers/import_writer.h"
#include "books/journal/journal_gateway.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/support/journal_conditions.h"

namespace kob::importers::test {
namespace {

using Condition = kob::testing::JournalCondition;
enum class Writer { ImportNumberGiven, ImportNumberDrawn, AnalyticFix };

constexpr const char* kOther = "ImportWriters.OtherWorkstation";
constexpr const char* kBusy = "Archivio dei semafori bloccato da un altro utente.";
constexpr int kMonth = 3;

struct WriterCase {
  const char* name;
  Writer writer;
  Condition condition;
  // Parts of the Italian outcome: the import's summary, the fix's message.
  std::vector<std::string> said;
  bool written;  // the writer's own rows written (the others' are always kept)
};

std::string frozenText() { return "Il mese 03/2026 \xE8 congelato: Documento "; }
std::string closedText() { return journal::JournalGateway::closedYearText(2026); }

class ImportWriters : public ImportersTest {
 protected:
  void SetUp() override { openTables(); }

  // The other workstation posts a document of the type, number and date
  // the plan of this one counts on.
  void otherPosts(const std::string& number) {
    ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, kOther, "P ", number, day(kMonth, 10), "100104", "160201"));
  }

  // A purchase whose VAT row on an account with the sub-account flag "T"
  // the analytic fix changes, with a transfer that leaves that account
  // without a balance; the counter of its analytic code.
  void purchaseToFix() {
    areas().closeAll();
    addAccounts({{"600101", "ACQUISTI", "3"}});
    openTables();
    dbf::WorkArea& pdc = area("pdc");
    pdc.setOrder(1);
    ASSERT_TRUE(pdc.seek(txt("600101"), false, false) && pdc.found());
    ASSERT_TRUE(pdc.lockRecord(pdc.recno(), false));
    pdc.put(pdc.fieldPos("SCONTO") - 1, txt("T"));
    pdc.commit();
    pdc.unlock(0);
    appendAsIs("tabe", {{"TIPO", txt("L")}, {"CODICE", txt("011")}, {"FILLER", txt("S0005")}});
    const Date d = day(kMonth, 10);
    auto put = [&](const char* type, const char* cls, const char* number, const char* letter, const char* code,
                   double debit, double credit) {
      appendAsIs("mov", {{"DATA", Value::date(d)}, {"CAUS", txt(type)}, {"CDOC", txt(cls)}, {"NDOC", txt(number)},
                         {"RIGA", txt(letter)}, {"CONTIP", txt("G")}, {"CODICE", txt(code)}, {"DARE", num(debit)},
                         {"AVERE", num(credit)}});
    };
    put("AB", "A", "000042", "A", "320101", 0, 10);
    put("AB", "A", "000042", "I", "600101", 10, 0);
    put("G ", "P", "000043", "A", "600101", 0, 10);
    put("G ", "P", "000043", "R", "320101", 10, 0);
    area("mov").unlock(0);  // the records appended stay locked until then
    area("tabe").unlock(0);
  }
  // The analytic code of the purchase's VAT row and the counter's FILLER.
  std::string fixedState() {
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    EXPECT_TRUE(m.seek(txt(day(kMonth, 10).dtos() + "AB000042I"), false, false) && m.found());
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    EXPECT_TRUE(t.seek(txt("L011"), false, false) && t.found());
    return m.text("SCONTO") + "|" + t.text("FILLER").substr(0, 5);
  }
};

KOB_JOURNAL_OTHER_WORKSTATION(ImportWriters)

class ImportWriterConditions : public ImportWriters, public ::testing::WithParamInterface<WriterCase> {
 protected:
  // The writer planned, the condition met, the plan written: the Italian
  // outcome.
  std::string run(const WriterCase& c) {
    std::function<std::string()> write;
    ImportPlan plan;
    plan.file = "prova.txt";
    AnalyticFix fix;
    if (c.writer == Writer::AnalyticFix) {
      purchaseToFix();
      const common::Outcome planned = planAnalyticFix(context(), fix);
      EXPECT_TRUE(planned.ok()) << planned.message;
      write = [&] { return writeAnalyticFix(context(), fix).message; };
    } else {
      plan.documents = {pair(c.writer == Writer::ImportNumberGiven ? "000007" : "", day(kMonth, 10), 100)};
      write = [&] { return countsSummary(writePlan(context(), plan)); };
    }
    select("mov");
    const std::string next = call("NEXTMOVPN", {txt("P "), Value::date(day(kMonth, 10))}).textCopy();
    const uint32_t rowsBefore = static_cast<uint32_t>(movRows());
    const std::string stateBefore = c.writer == Writer::AnalyticFix ? fixedState() : "";
    std::string said;
    switch (c.condition) {
      case Condition::FrozenMonth: kob::testing::freezeMonth(rt, kMonth); break;
      case Condition::ClosedYear: kob::testing::closeYear(rt, kYear, "100104"); break;
      case Condition::NumberTaken: otherPosts(c.writer == Writer::ImportNumberGiven ? "000007" : next); break;
      case Condition::SaveLockHeld: break;
    }
    const uint32_t rowsOthers = static_cast<uint32_t>(movRows());
    if (c.condition == Condition::SaveLockHeld) {
      kob::testing::OtherWorkstation other(dir, kOther);
      EXPECT_TRUE(other.holdSaveLock());
      said = write();
    } else {
      said = write();
    }
    if (c.writer == Writer::AnalyticFix) {
      EXPECT_EQ(fixedState() != stateBefore, c.written) << fixedState();
      EXPECT_EQ(movRows(), rowsOthers) << "the fix adds no row";
    } else {
      EXPECT_EQ(movRows() > rowsOthers, c.written);
      EXPECT_GE(rowsOthers, rowsBefore);
    }
    return said;
  }
};

TEST_P(ImportWriterConditions, ToldInItalianAndNothingRefusedIsWritten) {
  const WriterCase& c = GetParam();
  const std::string said = run(c);
  for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << part << "\n---\n" << said;
  if (c.condition == Condition::NumberTaken && c.writer == Writer::ImportNumberDrawn) {
    EXPECT_EQ(stored("P ", "000001", day(kMonth, 10)).size(), 2u) << "the other workstation's";
    EXPECT_EQ(stored("P ", "000002", day(kMonth, 10)).size(), 2u) << "the import's, with the next number";
  }
  if (c.condition == Condition::NumberTaken && c.writer == Writer::ImportNumberGiven) {
    EXPECT_EQ(stored("P ", "000007", day(kMonth, 10)),
              (std::vector<std::string>{"A G 100104 1.00 0.00", "R G 160201 0.00 1.00"}))
        << "the other workstation's document, not the import's";
  }
  expectSoundBooks();
}

const std::string kFixRefused = "\n\nCorrezione non eseguita.";

INSTANTIATE_TEST_SUITE_P(
    Writers, ImportWriterConditions,
    ::testing::Values(
        WriterCase{"ImportGivenFrozen", Writer::ImportNumberGiven, Condition::FrozenMonth,
                   {"Documenti registrati: 0", "Righe o documenti scartati: 1",
                    "prova.txt, riga 1: P  000007 del 10/03/2026: " + frozenText() + "P 000007 del 10/03/2026 non registrato."},
                   false},
        WriterCase{"ImportDrawnFrozen", Writer::ImportNumberDrawn, Condition::FrozenMonth,
                   {"Documenti registrati: 0", "prova.txt, riga 1: P  (nuovo) del 10/03/2026: " + frozenText()}, false},
        WriterCase{"FixFrozen", Writer::AnalyticFix, Condition::FrozenMonth,
                   {frozenText() + "AB 000042 del 10/03/2026 non registrato.", kFixRefused}, false},
        WriterCase{"ImportGivenClosed", Writer::ImportNumberGiven, Condition::ClosedYear,
                   {"Documenti registrati: 0", "prova.txt, riga 1: P  000007 del 10/03/2026: " + closedText()}, false},
        WriterCase{"ImportDrawnClosed", Writer::ImportNumberDrawn, Condition::ClosedYear,
                   {"Documenti registrati: 0", "prova.txt, riga 1: P  (nuovo) del 10/03/2026: " + closedText()}, false},
        WriterCase{"FixClosed", Writer::AnalyticFix, Condition::ClosedYear, {closedText() + kFixRefused}, false},
        // A number given and stored meanwhile is the same document imported
        // elsewhere: skipped. A number drawn is drawn under the lock.
        WriterCase{"ImportGivenTaken", Writer::ImportNumberGiven, Condition::NumberTaken,
                   {"Documenti registrati: 0", "Documenti gi\xE0 presenti, saltati: 1", "Righe o documenti scartati: 0"},
                   false},
        WriterCase{"ImportDrawnTaken", Writer::ImportNumberDrawn, Condition::NumberTaken,
                   {"Documenti registrati: 1", "Righe o documenti scartati: 0"}, true},
        // The fix numbers nothing: what another workstation posted meanwhile
        // is left as it is.
        WriterCase{"FixTaken", Writer::AnalyticFix, Condition::NumberTaken, {"Righe corrette: 1."}, true},
        WriterCase{"ImportGivenLocked", Writer::ImportNumberGiven, Condition::SaveLockHeld,
                   {"Documenti registrati: 0", std::string("prova.txt, riga 1: P  000007 del 10/03/2026: ") + kBusy}, false},
        WriterCase{"ImportDrawnLocked", Writer::ImportNumberDrawn, Condition::SaveLockHeld,
                   {"Documenti registrati: 0", std::string("prova.txt, riga 1: P  (nuovo) del 10/03/2026: ") + kBusy},
                   false},
        WriterCase{"FixLocked", Writer::AnalyticFix, Condition::SaveLockHeld, {kBusy + kFixRefused}, false}),
    [](const ::testing::TestParamInfo<WriterCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kob::importers::test
