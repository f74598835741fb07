// The writing part of the deletion, without the screen: under a frozen
// month, a closed year, a number taken by another workstation while the
// deletion was being planned, and the save lock held by another
// workstation (a second real process), it says in Italian what it did,
// removes nothing it was refused, puts no register file back, and leaves
// books the checker finds sound. Run without any key scripted, it shows
// nothing: its questions come through the Confirm it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "books/deletion/document_deletion.h"
#include "books/journal/journal_gateway.h"
#include "tests/books/deletion/deletion_fixture.h"
#include "tests/support/journal_conditions.h"

namespace kob::deletion::test {
namespace {

using Condition = kob::testing::JournalCondition;
enum class Writer { Plain, InvoiceWithPayment };

constexpr const char* kOther = "DeletionWriters.OtherWorkstation";
constexpr const char* kDerivedQuestion =
    "Esistono documenti derivati ( pagamenti, ecc. )\nConfermi la cancellazione di tutti i documenti?";

struct WriterCase {
  const char* name;
  Writer writer;
  Condition condition;
  std::string said;  // the outcome's whole text; empty: done without a note
};

class DeletionWriters : public DeletionTest {
 protected:
  // The request of a stored document, the locks given up on at once.
  static DeletionRequest request(const std::string& type, const std::string& number, Date date, const char* cls) {
    DeletionRequest r;
    r.doc = {date, padRight(type, 2), number};
    r.cls = cls;
    r.options.askOnLock = false;
    r.options.lockSeconds = 0.5;
    return r;
  }
  std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

KOB_JOURNAL_OTHER_WORKSTATION(DeletionWriters)

std::string refused(const std::string& why) { return "Documento non cancellato: " + why; }

class DeletionWriterConditions : public DeletionWriters, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(DeletionWriterConditions, ToldInItalianAndNothingRefusedIsRemoved) {
  const WriterCase& c = GetParam();
  const bool invoice = c.writer == Writer::InvoiceWithPayment;
  // The document and, for the invoice, its payment and its register entry.
  std::string number, payment;
  if (invoice) {
    number = sale(100.00, day(3, 2));
    payment = pay(item("V", number, day(3, 2), "C", payments::test::kCustomer), 122.00, day(3, 20));
    issued(number, "IT01234567890_00003.xml", "");
  } else {
    number = savePlain("P ", day(3, 10), {{"G", "100104", "D", 10.00, ""}, {"G", "160201", "A", 10.00, ""}});
  }
  const DeletionRequest r = invoice ? request("V", number, day(3, 2), "V") : request("P", number, day(3, 10), "P");
  select("mov");
  const std::string next = call("NEXTMOVPN", {txt("P "), Value::date(day(3, 25))}).textCopy();
  ASSERT_TRUE(DocumentDeletion::check(rt, r).ok());

  bool posted = false;
  auto otherPosts = [&] {
    posted = kob::testing::OtherWorkstation::post(dir, kOther, "P ", next, day(3, 25), "100104", "160201");
    EXPECT_TRUE(posted);
  };
  std::vector<std::string> questions;
  const common::Confirm yes = [&](const std::string& q) {
    questions.push_back(q);
    if (c.condition == Condition::NumberTaken && !posted) otherPosts();
    return true;
  };
  switch (c.condition) {
    case Condition::FrozenMonth:
      kob::testing::freezeMonth(rt, 3);
      EXPECT_EQ(DocumentDeletion::check(rt, r).message, "Documento congelato") << "the screen's own refusal";
      break;
    case Condition::ClosedYear: kob::testing::closeYear(rt, kYear, "100104"); break;
    case Condition::NumberTaken:
      if (!invoice) otherPosts();  // no question in the middle: taken before the write
      break;
    case Condition::SaveLockHeld: break;
  }
  const int waited = waits();
  common::Outcome out;
  if (c.condition == Condition::SaveLockHeld) {
    kob::testing::OtherWorkstation other(dir, kOther);
    ASSERT_TRUE(other.holdSaveLock());
    select("mov");
    out = DocumentDeletion::remove(rt, r, yes);
  } else {
    select("mov");
    out = DocumentDeletion::remove(rt, r, yes);
  }
  EXPECT_EQ(waits(), waited) << "nothing shown";
  EXPECT_EQ(out.message, c.said);
  const bool done = c.said.empty();
  EXPECT_EQ(out.ok(), done);
  EXPECT_EQ(questions, invoice ? std::vector<std::string>{kDerivedQuestion} : std::vector<std::string>{});
  if (invoice) {
    EXPECT_EQ(rowsOf("V", number).size(), done ? 0u : 3u);
    EXPECT_EQ(stored("P ", payment, day(3, 20)).size(), done ? 0u : 2u);
    EXPECT_EQ(registerEntries(), done ? 0u : 1u);
    EXPECT_EQ(std::filesystem::exists(salesFolder() + "IT01234567890_00003.xml"), done);
  } else {
    EXPECT_EQ(stored("P ", number, day(3, 10)).size(), done ? 0u : 2u);
  }
  if (posted) {
    EXPECT_EQ(stored("P ", next, day(3, 25)).size(), 2u) << "the other workstation's document stays";
  }
  expectSoundBooks();
}

const std::string kClosed = journal::JournalGateway::closedYearText(2026);

INSTANTIATE_TEST_SUITE_P(
    Writers, DeletionWriterConditions,
    ::testing::Values(
        WriterCase{"PlainFrozen", Writer::Plain, Condition::FrozenMonth,
                   refused("Il mese 03/2026 \xE8 congelato: Documento P 000001 del 10/03/2026 non registrato.\n"
                           "Per registrarlo scongelare il mese (\"Mesi congelati\").")},
        WriterCase{"InvoiceFrozen", Writer::InvoiceWithPayment, Condition::FrozenMonth,
                   refused("il documento derivato P  000001 del 20/03/2026 cade in un mese congelato.")},
        WriterCase{"PlainClosed", Writer::Plain, Condition::ClosedYear, refused(kClosed)},
        WriterCase{"InvoiceClosed", Writer::InvoiceWithPayment, Condition::ClosedYear, refused(kClosed)},
        // A deletion takes no number: another workstation's document posted
        // meanwhile stays, the deletion goes through.
        WriterCase{"PlainTaken", Writer::Plain, Condition::NumberTaken, ""},
        WriterCase{"InvoiceTaken", Writer::InvoiceWithPayment, Condition::NumberTaken, ""},
        WriterCase{"PlainLocked", Writer::Plain, Condition::SaveLockHeld,
                   refused("Archivio dei semafori bloccato da un altro utente.")},
        WriterCase{"InvoiceLocked", Writer::InvoiceWithPayment, Condition::SaveLockHeld,
                   refused("Archivio dei semafori bloccato da un altro utente.")}),
    [](const ::testing::TestParamInfo<WriterCase>& i) { return std::string(i.param.name); });

// The writing part alone, no key scripted: an invoice with two payments and
// an unsent register entry (asked once, its XML back in the folder) and a
// reverse-charge purchase (its VR and P named in the note).
TEST_F(DeletionWriters, TheWritingPartShowsNothing) {
  acceptMessages();
  invoices::SaveResult rc = saveNew(header('A', "A", "", day(5, 6)), {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(rc.ok());
  const std::string purchase = lastNumber;
  backend->clearScript();
  const std::string invoice = sale(1000.00, day(3, 2));
  const books::OpenItemKey key = item("V", invoice, day(3, 2), "C", payments::test::kCustomer);
  const std::string first = pay(key, 500.00, day(3, 20));
  const std::string second = pay(key, 720.00, day(4, 20));
  issued(invoice, "IT01234567890_00004.xml", "");
  ASSERT_EQ(backend->scriptLeft(), 0u);
  const int waited = waits();

  std::vector<std::string> questions;
  const common::Confirm yes = [&](const std::string& q) {
    questions.push_back(q);
    return true;
  };
  select("mov");
  common::Outcome out = DocumentDeletion::remove(rt, request("V", invoice, day(3, 2), "V"), yes);
  EXPECT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.message, "");
  EXPECT_EQ(questions, std::vector<std::string>{kDerivedQuestion});
  EXPECT_TRUE(rowsOf("V", invoice).empty());
  EXPECT_TRUE(stored("P ", first, day(3, 20)).empty());
  EXPECT_TRUE(stored("P ", second, day(4, 20)).empty());
  EXPECT_EQ(registerEntries(), 0u);
  EXPECT_EQ(fileText(salesFolder() + "IT01234567890_00004.xml"), "<fattura/>");

  questions.clear();
  select("mov");
  out = DocumentDeletion::remove(rt, request("A", purchase, day(5, 6), "A"), yes);
  EXPECT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.message, "Sono stati automaticamente eliminati\ni documenti VR e P collegati al documento eliminato");
  EXPECT_EQ(questions, std::vector<std::string>{kDerivedQuestion}) << "the P refers to the purchase";
  EXPECT_TRUE(rowsOf("A", purchase).empty());
  EXPECT_TRUE(rowsOf("VR", rc.vr).empty());
  EXPECT_TRUE(rowsOf("P", rc.p).empty());
  EXPECT_EQ(waits(), waited) << "no box, no question on the screen";
  expectSoundBooks();
}

// A question answered No stops the writing part with nothing to tell.
TEST_F(DeletionWriters, ANoInTheMiddleChangesNothing) {
  const std::string invoice = sale(100.00, day(3, 2));
  const std::string payment = pay(item("V", invoice, day(3, 2), "C", payments::test::kCustomer), 122.00, day(3, 3));
  select("mov");
  const common::Outcome out =
      DocumentDeletion::remove(rt, request("V", invoice, day(3, 2), "V"), [](const std::string&) { return false; });
  EXPECT_FALSE(out.ok());
  EXPECT_FALSE(out.untold());
  EXPECT_EQ(rowsOf("V", invoice).size(), 3u);
  EXPECT_EQ(stored("P ", payment, day(3, 3)).size(), 2u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::deletion::test
