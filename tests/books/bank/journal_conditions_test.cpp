// The bank module's writers of the journal (the booking of a statement's
// rows, the removal of a statement with its documents, the presentation of
// bank receipts and their withdrawal) under the conditions every writer of
// the journal meets: a frozen month, a closed year, a number taken by
// another workstation, the save lock held by another workstation. A refused
// writer says why in Italian and leaves every table as it was; the books
// stay sound.
#include <gtest/gtest.h>

#include <map>

#include "bank_fixture.h"
#include "books/bank/riba_issue.h"
#include "books/bank/statement_import.h"
#include "books/bank/statement_store.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "platform/console/keys.h"
#include "tests/support/journal_conditions.h"

namespace kob::bank::test {
namespace {

enum class Writer { StatementBooking, StatementRemoval, RibaPresentation, RibaWithdrawal };
using Condition = kob::testing::JournalCondition;

const char* nameOf(Writer w) {
  switch (w) {
    case Writer::StatementBooking: return "StatementBooking";
    case Writer::StatementRemoval: return "StatementRemoval";
    case Writer::RibaPresentation: return "RibaPresentation";
    case Writer::RibaWithdrawal: return "RibaWithdrawal";
  }
  return "";
}

void PrintTo(Writer w, std::ostream* os) { *os << nameOf(w); }

// The company with one statement whose row waits to be booked and one
// invoice paid by bank receipt; every document of the writers dated in
// February.
class BankWriters : public BankTest {
 protected:
  static constexpr const char* kProtocol = "001";

  void SetUp() override {
    addAccounts({{"140101", "CLIENTI", "1"}, {"120103", "EFFETTI ATTIVI", "1"}, {"180101", "BANCA", "1"},
                 {"400101", "RICAVI", "4"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7" "all\xA7mag\xA7prg\xA7*ecc\xA7*ecr\xA7*ecd")}));
    ASSERT_NE(appendAsIs("tabe", {{"TIPO", txt("N")}, {"CODICE", txt("001")}, {"DESCR", txt(kIbanOwn)},
                                  {"FILLER", txt("P 180101")}}),
              0u);
    ASSERT_NE(appendAsIs("ecd", {{"CODICE", txt(kProtocol)}, {"CODCC", txt("001")}, {"NOTE", txt("prova")},
                                 {"COLONNE", txt("ABCDE")}, {"STARTRIGA", num(6)}, {"NUMCC", txt("B3")}}),
              0u);
    ASSERT_NE(appendAsIs("ecr", {{"CODECD", txt(kProtocol)}, {"RIGA", txt("000001")}, {"DATA", Value::date(statementDay())},
                                 {"DARE", num(0)}, {"AVERE", num(50)}, {"CAUBAN", txt("BONIFICO")},
                                 {"DESCR", txt("BONIFICO")}, {"CONTIP", txt("G")}, {"CODICE", txt("400101")}}),
              0u);
    customer("000001", "CLIENTE UNO SPA", kIban1);
    invoiceRecord = invoice("000001", "000001", 100);
  }

  static Date statementDay() { return day(2, 20); }
  RibaIssueRequest request() {
    RibaIssueRequest r;
    r.iban = kIbanOwn;
    r.sia = "AB123";
    r.file = file("riba.txt");
    r.today = day(2, 15);
    return r;
  }
  // The day of the writer's documents.
  static Date dayOf(Writer w) {
    return w == Writer::StatementBooking || w == Writer::StatementRemoval ? statementDay() : day(2, 15);
  }

  // What the writer works on, done before the condition.
  void prepare(Writer w) {
    if (w == Writer::StatementRemoval) {
      const common::Outcome out = StatementImporter::book(rt, kProtocol);
      ASSERT_TRUE(out.ok()) << out.message;
      booked = statementMark().substr(2);
    }
    if (w == Writer::RibaPresentation || w == Writer::RibaWithdrawal) {
      written = RibaIssue::writeFile(rt, request(), RibaIssue::candidates(rt, {}, false).invoices,
                                     [](const std::string&) { return true; });
      ASSERT_TRUE(written.ok()) << written.message;
      ASSERT_EQ(written.written.size(), 1u);
    }
    if (w == Writer::RibaWithdrawal) {
      booked = journal::Numbering::next(rt, "P ", dayOf(w));
      const common::Outcome out = RibaIssue::book(rt, request(), written);
      ASSERT_TRUE(out.ok()) << out.message;
      ASSERT_TRUE(attachment(booked));
    }
  }

  common::Outcome run(Writer w) {
    switch (w) {
      case Writer::StatementBooking: return StatementImporter::book(rt, kProtocol);
      case Writer::StatementRemoval: return StatementStore::remove(rt, kProtocol, true);
      case Writer::RibaPresentation: return RibaIssue::book(rt, request(), written);
      case Writer::RibaWithdrawal: return RibaIssue::withdraw(rt, RibaIssue::candidates(rt, {}, true).invoices);
    }
    return common::Outcome::refused("writer?");
  }

  // The first statement row's mark: the type and number of its document.
  std::string statementMark() {
    dbf::WorkArea& e = area("ecr");
    e.setOrder(1);
    e.goTop();
    return e.text("CAUS") + e.text("NDOC");
  }
  bool attachment(const std::string& number) {
    dbf::WorkArea& a = area("all");
    a.setOrder(1);
    return a.seek(txt("PP " + number), false, false) && a.found();
  }

  uint32_t invoiceRecord = 0;
  RibaFileResult written;
  std::string booked;  // the number of the document a removal works on
};

class BankWorkstation : public BankWriters {
 protected:
  void SetUp() override {}
};
KOB_JOURNAL_OTHER_WORKSTATION(BankWorkstation)

class BankWriterConditions : public BankWriters, public ::testing::WithParamInterface<std::tuple<Writer, Condition>> {
 protected:
  static constexpr const char* kOther = "BankWorkstation.OtherWorkstation";

  // A writer that makes a document takes the next number free under the
  // journal's locks; a removal goes on untouched by the other document.
  void numberTaken(Writer w) {
    const std::string planned = journal::Numbering::next(rt, "P ", dayOf(w));
    ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, kOther, "P ", planned, dayOf(w), "180101", "400101"));
    const common::Outcome out = run(w);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(stored("P ", planned, dayOf(w)), (std::vector<std::string>{"A G 180101 1.00 0.00", "R G 400101 0.00 1.00"}));
    const std::string next = zeroPadded(std::stoi(planned) + 1, 6);
    switch (w) {
      case Writer::StatementBooking:
        EXPECT_EQ(stored("P ", next, dayOf(w)), (std::vector<std::string>{"A G 180101 50.00 0.00", "R G 400101 0.00 50.00"}));
        EXPECT_EQ(statementMark(), "P " + next);
        break;
      case Writer::RibaPresentation:
        EXPECT_EQ(stored("P ", next, dayOf(w)), (std::vector<std::string>{"A G 120103 100.00 0.00", "R C 000001 0.00 100.00"}));
        EXPECT_TRUE(attachment(next));
        EXPECT_EQ(state(invoiceRecord), "S");
        break;
      case Writer::StatementRemoval:
        EXPECT_TRUE(stored("P ", booked, dayOf(w)).empty());
        EXPECT_EQ(StatementStore::rows(rt, kProtocol).rows, 0);
        EXPECT_FALSE(StatementStore::find(rt, kProtocol));
        break;
      case Writer::RibaWithdrawal:
        EXPECT_TRUE(stored("P ", booked, dayOf(w)).empty());
        EXPECT_FALSE(attachment(booked));
        EXPECT_EQ(state(invoiceRecord), "");
        break;
    }
  }

  // A refusal: its words, nothing written.
  void refused(Writer w, Condition c, const std::function<void()>& condition, const std::string& said) {
    condition();
    const std::map<std::string, std::string> before = kob::testing::tableFiles(dir);
    const common::Outcome out = run(w);
    EXPECT_FALSE(out.ok());
    EXPECT_NE(out.message.find(said), std::string::npos) << nameOf(w) << " " << nameOf(c) << ": " << out.message;
    EXPECT_EQ(kob::testing::changedFiles(before, kob::testing::tableFiles(dir)), std::vector<std::string>{})
        << nameOf(w) << " " << nameOf(c);
  }
};

TEST_P(BankWriterConditions, GiveTheirOutcomeWriteNothingAndKeepTheBooksSound) {
  const auto [w, c] = GetParam();
  prepare(w);
  const std::string month = dayOf(w).format("mm/yyyy");
  switch (c) {
    case Condition::FrozenMonth:
      refused(w, c, [&] { kob::testing::freezeMonth(rt, 2); }, "Il mese " + month + " \xE8 congelato");
      break;
    case Condition::ClosedYear:
      refused(w, c, [&] { kob::testing::closeYear(rt, kYear, "180101"); }, journal::JournalGateway::closedYearText(kYear));
      kob::testing::reopenYear(rt, kYear);
      break;
    case Condition::NumberTaken:
      numberTaken(w);
      break;
    case Condition::SaveLockHeld: {
      kob::testing::OtherWorkstation other(dir, kOther);
      ASSERT_TRUE(other.holdSaveLock());
      backend->keys({key::kEsc});  // the lock's question: give up
      refused(w, c, [] {}, "Archivio dei semafori bloccato da un altro utente.");
      break;
    }
  }
  areas().closeAll();
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Writers, BankWriterConditions,
    ::testing::Combine(::testing::Values(Writer::StatementBooking, Writer::StatementRemoval, Writer::RibaPresentation,
                                         Writer::RibaWithdrawal),
                       ::testing::Values(Condition::FrozenMonth, Condition::ClosedYear, Condition::NumberTaken,
                                         Condition::SaveLockHeld)),
    [](const ::testing::TestParamInfo<std::tuple<Writer, Condition>>& info) {
      return std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
    });

}  // namespace
}  // namespace kob::bank::test
