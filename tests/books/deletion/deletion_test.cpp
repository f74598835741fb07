// Deleting a document: an invoice with two payments (asked once, three
// documents removed), a reverse-charge purchase with its VR and P, a sale
// never sent whose XML goes back to its folder (under its base name only),
// a sale with a stored receipt that keeps its entry, a payment that settles
// other items too, a referring document in a frozen month, a row locked by
// another real process (the register's files taken back too) and the save
// lock held by another process: the refusals change nothing, and the
// checker of the books passes after every scenario.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include "books/einvoice/stored_memo.h"
#include "books/journal/month_freeze.h"
#include "books/journal/save_lock.h"
#include "tests/books/deletion/deletion_fixture.h"
#include "platform/core/text.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"

namespace kob::deletion::test {
namespace {

using Rows = std::vector<std::string>;
using data::test::waitForMarker;
using data::test::Worker;

// A taxable amount of 1000 at 22% makes a total of 1220, and the payments of 500 and 720 settle it
// exactly. The unrelated P document must survive. The two answers confirm the deletion and then
// the removal of the derived documents.
TEST_F(DeletionTest, InvoiceWithTwoPaymentsAsksOnceAndRemovesThreeDocuments) {
  const std::string invoice = sale(1000.00, day(3, 2));
  const books::OpenItemKey key = item("V", invoice, day(3, 2), "C", payments::test::kCustomer);
  const std::string first = pay(key, 500.00, day(3, 20));
  const std::string second = pay(key, 720.00, day(4, 20));
  const std::string other = savePlain("P ", day(4, 21), {{"G", "100104", "D", 10.00, ""}, {"G", "160201", "A", 10.00, ""}});
  editing("V", invoice, day(3, 2), "V");
  // The first 'S' confirms the deletion; the second confirms the removal of the derived documents.
  backend->keys({'S', 'S'});
  EXPECT_TRUE(remove());
  EXPECT_TRUE(sawText("Confermi la cancellazione del documento"));
  EXPECT_TRUE(sawText("Esistono documenti derivati"));
  EXPECT_TRUE(rowsOf("V", invoice).empty());
  EXPECT_TRUE(stored("P ", first, day(3, 20)).empty());
  EXPECT_TRUE(stored("P ", second, day(4, 20)).empty());
  // The unrelated P keeps both of its rows.
  EXPECT_EQ(stored("P ", other, day(4, 21)).size(), 2u);
  expectSoundBooks();
}

// Enter answers No. The first refusal comes at the initial question; the second, after an 'S',
// comes at the question about derived documents. Both leave the invoice's three rows and the
// payment's two.
TEST_F(DeletionTest, AnswersNoChangeNothing) {
  const std::string invoice = sale(100.00, day(3, 2));
  pay(item("V", invoice, day(3, 2), "C", payments::test::kCustomer), 50.00, day(3, 3));
  editing("V", invoice, day(3, 2), "V");
  backend->keys({key::kEnter});
  EXPECT_FALSE(remove()) << "a No to the first question changes nothing and the grid goes on";
  backend->keys({'S', key::kEnter});
  EXPECT_FALSE(remove()) << "a No to the derived documents stops everything";
  EXPECT_EQ(rowsOf("V", invoice).size(), 3u);
  EXPECT_EQ(stored("P ", "000001", day(3, 3)).size(), 2u);
  expectSoundBooks();
}

// Saving a purchase with VAT code "22R" also creates a VR and a P, whose numbers come back in the
// result. clearScript drops the answers acceptMessages queued for that save.
TEST_F(DeletionTest, ReverseChargePurchaseRemovesItsVrAndP) {
  acceptMessages();
  invoices::SaveResult r = saveNew(header('A', "A", "", day(5, 6)), {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(r.ok());
  const std::string purchase = lastNumber;
  ASSERT_FALSE(r.vr.empty());
  backend->clearScript();
  editing("A", purchase, day(5, 6), "A");
  // The keys confirm the deletion, confirm the derived documents, and close the notice that the VR
  // and P were removed.
  backend->keys({'S', 'S', key::kEnter});
  EXPECT_TRUE(remove());
  EXPECT_TRUE(sawText("Esistono documenti derivati")) << "the P refers to the purchase";
  EXPECT_TRUE(sawText("Sono stati automaticamente eliminati"));
  EXPECT_TRUE(rowsOf("A", purchase).empty());
  EXPECT_TRUE(rowsOf("VR", r.vr).empty());
  EXPECT_TRUE(rowsOf("P", r.p).empty());
  expectSoundBooks();
}

// The unsent sale has no receipt, and its file name carries a relative path. When it is deleted,
// its XML goes back to the sales folder under the base name only, not to where "../../" would
// lead. One 'S' is enough because nothing refers to these sales.
TEST_F(DeletionTest, UnsentSaleXmlGoesBackUnderItsBaseName) {
  const std::string sent = sale(100.00, day(6, 1));
  const std::string unsent = sale(200.00, day(6, 2));
  issued(sent, "IT01234567890_00001.xml", einvoice::StoredMemo::compress("<ricevuta/>"));
  issued(unsent, "../../IT01234567890_00002.xml", "");
  ASSERT_EQ(registerEntries(), 2u);

  editing("V", unsent, day(6, 2), "V");
  backend->keys({'S'});
  EXPECT_TRUE(remove());
  EXPECT_EQ(registerEntries(), 1u);
  std::ifstream xml(salesFolder() + "IT01234567890_00002.xml");
  std::string text((std::istreambuf_iterator<char>(xml)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "<fattura/>");
  EXPECT_FALSE(std::filesystem::exists(dir + "/IT01234567890_00002.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/ftel/IT01234567890_00002.xml"));

  // The sent sale has a stored receipt: its rows go but its register entry stays, and no XML is
  // written back.
  editing("V", sent, day(6, 1), "V");
  backend->keys({'S'});
  EXPECT_TRUE(remove());
  EXPECT_TRUE(rowsOf("V", sent).empty());
  EXPECT_EQ(registerEntries(), 1u) << "a sale with a stored receipt keeps its entry";
  EXPECT_FALSE(std::filesystem::exists(salesFolder() + "IT01234567890_00001.xml"));
  expectSoundBooks();
}

// One payment settles both sales, 122 and 244 against 366 in cash. Deleting the first sale is
// refused because it would take the payment of the second one with it, and the refusal names that
// second sale and its date.
TEST_F(DeletionTest, PaymentOfOtherItemsTooIsRefused) {
  const std::string a = sale(100.00, day(7, 1)), b = sale(200.00, day(7, 2));
  const std::string payment = startPayment(day(7, 10));
  for (const std::string& n : {a, b}) {
    journal::EditRow party;
    party.kind = "C";
    party.code = payments::test::kCustomer;
    party.side = "A";
    party.amount = n == a ? 122.00 : 244.00;
    party.refDate = day(7, n == a ? 1 : 2);
    party.refType = "V ";
    party.refNumber = n;
    journal::appendEditRow(area("tmov"), party);
  }
  journal::EditRow cash;
  cash.kind = "G";
  cash.code = "160201";
  cash.side = "D";
  cash.amount = 366.00;
  journal::appendEditRow(area("tmov"), cash);
  area("tmov").commit();
  saveEdit();
  editing("V", a, day(7, 1), "V");
  backend->keys({'S', 'S', key::kEnter});
  EXPECT_FALSE(remove());
  EXPECT_TRUE(sawText("salda anche:"));
  EXPECT_TRUE(sawText("V  " + b + " del 02/07/2026"));
  EXPECT_EQ(rowsOf("V", a).size(), 3u);
  // The payment keeps all three rows: two for the customer and one for the cash.
  EXPECT_EQ(stored("P ", payment, day(7, 10)).size(), 3u);
  expectSoundBooks();
}

// The payment lies in the month frozen here, so deleting the invoice it refers to is refused and
// both documents keep their rows.
TEST_F(DeletionTest, ReferringDocumentInAFrozenMonthIsNotRemoved) {
  const std::string invoice = sale(100.00, day(8, 1));
  const std::string payment = pay(item("V", invoice, day(8, 1), "C", payments::test::kCustomer), 122.00, day(9, 1));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("prg")}));
  select("prg");
  ASSERT_TRUE(journal::MonthFreeze::freezeMonth(rt, "09", false));
  select("tabe");
  ASSERT_TRUE(ok("CREAMESI"));
  dbf::WorkArea& t = area("tabe");
  ASSERT_TRUE(t.lockRecord(t.recno(), false));
  t.put(t.fieldPos("DESCR") - 1, txt("NNNNNNNNSNNN"));
  t.commit();
  t.unlock(0);
  editing("V", invoice, day(8, 1), "V");
  backend->keys({'S', 'S', key::kEnter});
  EXPECT_FALSE(remove());
  EXPECT_TRUE(sawText("mese congelato"));
  EXPECT_EQ(rowsOf("V", invoice).size(), 3u);
  EXPECT_EQ(stored("P ", payment, day(9, 1)).size(), 2u);
  expectSoundBooks();
}

class DeletionWorker : public DeletionTest {};

// The other workstation: holds the save lock (role "savelock") or the row
// of `mov` its role names locked. Run only by the tests below.
TEST_F(DeletionWorker, Run) {
  // The role is either "savelock" or a record number of mov, read with atoi.
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation tests only";
  const std::string d = shared;
  // The worker points at the test's folder and reopens it, so both processes use the same tables.
  rt.settings().defaultPath = d;
  areas().closeAll();
  open();
  std::optional<journal::SaveLock> lock;
  if (std::string(role) == "savelock") {
    lock.emplace(rt);
    const common::Outcome taken = lock->take();
    ASSERT_TRUE(taken.ok()) << taken.message;
  } else {
    dbf::WorkArea& m = area("mov");
    ASSERT_TRUE(m.goTo(std::atoi(role)));
    ASSERT_TRUE(m.lockRecord(m.recno(), false));
  }
  // The ready marker is written only after the lock is taken. The lock is then held until the test
  // writes "release" and this test returns.
  std::ofstream(d + "/ready").put('1');
  ASSERT_TRUE(waitForMarker(d + "/release"));
}

// Saves and deletions wait for one another across workstations: while
// another process holds the save lock, an invoice save, a journal save and
// a deletion are each refused and change nothing; once it is released they
// go through.
TEST_F(DeletionTest, SaveLockHeldByAnotherProcessStopsSavesAndDeletions) {
  // The worker runs DeletionWorker.Run in another process with the role "savelock".
  const std::string invoice = sale(100.00, day(3, 2));
  Worker other("savelock", dir, "DeletionWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  const std::string busy = "Archivio dei semafori bloccato da un altro utente.";

  // Esc gives up at the lock question and Enter closes the message. The same pair is queued before
  // each refused attempt.
  backend->keys({key::kEsc, key::kEnter});  // the lock question: give up; the message
  EXPECT_FALSE(saveNew(header('V', "V", "", day(3, 3)), {line("800101", 50.00, " 22", 11.00)}).ok());
  EXPECT_TRUE(sawText(busy));
  EXPECT_TRUE(rowsOf("V", lastNumber).empty());

  backend->keys({key::kEsc, key::kEnter});
  select("mov");
  // NEXTMOVPN gives the number the new P document is to take.
  const std::string plain = call("NEXTMOVPN", {txt("P "), Value::date(day(3, 4))}).textCopy();
  newDocument("P ", plain, day(3, 4));
  fillEdit({{"G", "100104", "D", 10.00, ""}, {"G", "160201", "A", 10.00, ""}});
  select("mov");
  EXPECT_FALSE(ok("MEMMOVPN"));
  EXPECT_TRUE(stored("P ", plain, day(3, 4)).empty());

  editing("V", invoice, day(3, 2), "V");
  backend->keys({'S', key::kEsc, key::kEnter});
  EXPECT_FALSE(remove());
  EXPECT_TRUE(sawText("Documento non cancellato: " + busy));
  EXPECT_EQ(rowsOf("V", invoice).size(), 3u);

  // The release marker lets the worker return; join() waits for its exit code, which must be 0.
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  expectSoundBooks();
  // clearScript drops any answers left unused, so the saves that follow are not driven by stale
  // keys.
  backend->clearScript();
  EXPECT_TRUE(saveNew(header('V', "V", "", day(3, 3)), {line("800101", 50.00, " 22", 11.00)}).ok());
  editing("V", invoice, day(3, 2), "V");
  backend->keys({'S'});
  EXPECT_TRUE(remove());
  EXPECT_TRUE(rowsOf("V", invoice).empty());
  expectSoundBooks();
}

TEST_F(DeletionTest, RowLockedByAnotherProcessMakesTheDeletionChangeNothing) {
  const std::string invoice = sale(100.00, day(3, 2));
  const std::string payment = pay(item("V", invoice, day(3, 2), "C", payments::test::kCustomer), 122.00, day(3, 5));
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  // Order 1 is searched with the date, the type "P ", the number and a row letter to reach one of
  // the payment's rows. The worker locks that record number.
  ASSERT_TRUE(m.seek(txt(day(3, 5).dtos() + "P " + payment + "R"), false, false) && m.found());
  Worker other(std::to_string(m.recno()), dir, "DeletionWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  editing("V", invoice, day(3, 2), "V");
  // The two 'S' confirm the deletion and the derived payment. Esc gives up at the lock question
  // and Enter closes the message.
  backend->keys({'S', 'S', key::kEsc, key::kEnter});
  EXPECT_FALSE(remove());
  EXPECT_TRUE(sawText("Documento non cancellato:"));
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  EXPECT_EQ(rowsOf("V", invoice).size(), 3u);
  EXPECT_EQ(stored("P ", payment, day(3, 5)).size(), 2u);
  expectSoundBooks();
  // With the lock released, the same deletion now goes through.
  editing("V", invoice, day(3, 2), "V");
  backend->keys({'S', 'S'});
  EXPECT_TRUE(remove());
  EXPECT_TRUE(rowsOf("V", invoice).empty());
  expectSoundBooks();
}

// The files of the register go back before the rows are removed; when a row
// is held by another workstation they come out again: the purchase's XML
// returns into "acquisite", the sale's rewritten XML goes, and both
// documents keep their entries.
TEST_F(DeletionTest, RefusedDeletionTakesTheRegisterFilesBack) {
  // The purchase's register entry has no receipt, and its XML sits in "acquisite". The unsent
  // sale's XML is not on disk before the deletion.
  ASSERT_TRUE(saveNew(header('A', "A", "", day(3, 2)), {line("600101", 100.00, " 22", 22.00)}).ok());
  const std::string purchase = lastNumber;
  const std::string unsent = sale(200.00, day(3, 3));
  issued(purchase, "IT09876543210_00009.xml", "", "A");
  issued(unsent, "IT01234567890_00002.xml", "");
  const std::string taken = dir + "/ftel/001/acquisti/acquisite/";
  std::filesystem::create_directories(taken);
  std::ofstream(taken + "IT09876543210_00009.xml") << "<fattura ricevuta/>";
  // Each pass locks a row of one document in another process and tries to delete that document.
  for (const auto& [type, number, date] : {std::tuple{"A ", purchase, day(3, 2)}, {"V ", unsent, day(3, 3)}}) {
    SCOPED_TRACE(type);
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    ASSERT_TRUE(m.seek(txt(date.dtos() + type + number + "A"), false, false) && m.found());
    // The worker locks the row after the one found, not the one the seek landed on.
    m.skip(1);
    Worker other(std::to_string(m.recno()), dir, "DeletionWorker.Run");
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(waitForMarker(file("ready")));
    editing(type, number, date, type[0] == 'A' ? "A" : "V");
    // Only one 'S' is needed because nothing refers to these documents.
    backend->keys({'S', key::kEsc, key::kEnter});  // confirmed; the lock question: give up; the message
    EXPECT_FALSE(remove());
    EXPECT_TRUE(sawText("Documento non cancellato:"));
    std::ofstream(file("release")).put('1');
    EXPECT_EQ(other.join(), 0);
    // The markers are removed so the next worker's wait does not see the ones left by this pass.
    std::filesystem::remove(file("ready"));
    std::filesystem::remove(file("release"));
    EXPECT_EQ(rowsOf(type, number).size(), 3u);
  }
  // After both refusals, each document keeps its entry and the purchase's XML is back in
  // "acquisite". The sale's XML that was written out has been taken away again.
  EXPECT_EQ(registerEntries(), 2u);
  EXPECT_TRUE(std::filesystem::exists(taken + "IT09876543210_00009.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/ftel/001/acquisti/IT09876543210_00009.xml"));
  EXPECT_FALSE(std::filesystem::exists(salesFolder() + "IT01234567890_00002.xml"));
  expectSoundBooks();

  // Without a lock, deleting the purchase moves its XML up to "acquisti" and drops its register
  // entry.
  editing("A ", purchase, day(3, 2), "A");
  backend->keys({'S'});
  EXPECT_TRUE(remove());
  EXPECT_TRUE(std::filesystem::exists(dir + "/ftel/001/acquisti/IT09876543210_00009.xml"));
  EXPECT_EQ(registerEntries(), 1u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::deletion::test
