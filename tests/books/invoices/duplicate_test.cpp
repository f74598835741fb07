// The duplicate test of supplier invoice numbers: by supplier, number and
// year of the supplier's invoice; and two workstations (two real processes)
// saving the same supplier's number at once: one of them is refused.
#include "books/invoices/duplicate_check.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/books/invoices/invoice_fixture.h"
#include "platform/lang/variables.h"
#include "vorlan/data/lock_pause.h"

namespace kob::invoices::test {
namespace {

// Fixture for duplicate supplier invoice numbers; each purchase it stores is dated 1 March and has
// one row of 100.00 at 22%.
class Duplicates : public InvoiceTest {
 protected:
  void savePurchase(const std::string& number, Date supplierDate) {
    InvoiceHeader h = header('A', "A", "", day(3, 1));
    h.supplierNumber = number;
    h.supplierDate = supplierDate;
    ASSERT_TRUE(saveNew(h, {line("600101", 100.00, " 22", 22.00)}).ok());
  }
};

// A number stays taken only for the same supplier within the same year of the supplier's date:
// A-17 dated 2025 is free, but the long number dated 5 January is still held.
TEST_F(Duplicates, KeyedOnSupplierNumberAndYear) {
  savePurchase("A-17", day(2, 1));
  savePurchase("2026/LONG/NUMBER/9", day(2, 1));
  struct Case {
    const char* supplier;
    const char* number;
    Date date;
    bool free;
  } cases[] = {
      {kSupplier, "A-17", day(2, 20), false},
      {kSupplier, "A-17", Date::fromYmd(2025, 12, 30), true},
      {"000003", "A-17", day(2, 1), true},
      {kSupplier, "A-18", day(2, 1), true},
      {kSupplier, "2026/LONG/NUMBER/9", day(1, 5), false},
  };
  // holder yields a value when another record already holds the number, so no value means the
  // number is free.
  for (const Case& c : cases)
    EXPECT_EQ(!DuplicateCheck::holder(rt, c.supplier, c.number, c.date, 0).has_value(), c.free) << c.number;
  rt.service<Variables>().assign("MTDOC", txt("A "));
  rt.service<Variables>().assign("ESISTE", yes(false));
  // One message box is answered: the refusal of A-17.
  acceptMessages(1);
  EXPECT_FALSE(ok("NODUPFATT", {txt(kSupplier), txt("A-17"), Value::date(day(5, 5))}));
  EXPECT_TRUE(sawText("A-17 \xC3\xA8 gi\xC3\xA0 registrata in contabilit\xC3\xA0"));
  // A blank number is refused as well, while the unused A-99 passes.
  EXPECT_FALSE(ok("NODUPFATT", {txt(kSupplier), txt("   "), Value::date(day(5, 5))}));
  EXPECT_TRUE(ok("NODUPFATT", {txt(kSupplier), txt("A-99"), Value::date(day(5, 5))}));
}

// Two forked processes save SAME-1 for two different document numbers; the pipes make them start
// their saves together.
TEST_F(Duplicates, TwoWorkstationsSavingTheSameNumber) {
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      // A workstation of its own: the tables opened again by this process.
      int code = 4;
      try {
        areas().closeAll();
        open();
        rt.service<data::LockPause>().setRealTime(true);  // the other workstation really holds its locks
        acceptMessages(3);
        InvoiceHeader h = header('A', "A", i == 0 ? "000101" : "000102", day(3, 2));
        h.supplierNumber = "SAME-1";
        char c = 'r';
        // Each child reports that it is ready, then blocks until the parent releases both saves at
        // once.
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
        code = InvoiceSave::saveOnScreen(rt, h, {line("600101", 100.00, " 22", 22.00)}).ok() ? 0 : 1;
        areas().closeAll();
      } catch (const std::exception& e) {
        fprintf(stderr, "workstation %d: %s\n", i, e.what());
      }
      // _exit skips the atexit handlers and stdio flushing that the child copied from the parent.
      _exit(code);
    }
  }
  char c;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
  const char both[2] = {'g', 'g'};
  ASSERT_EQ(write(go[1], both, 2), 2);
  int written = 0, refused = 0;
  for (pid_t p : children) {
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    ASSERT_TRUE(WIFEXITED(status));
    written += WEXITSTATUS(status) == 0;
    refused += WEXITSTATUS(status) == 1;
  }
  EXPECT_EQ(written, 1);
  EXPECT_EQ(refused, 1);
  areas().closeAll();
  open();
  // A purchase stores three rows, so three rows in all means only one of the two documents was
  // written.
  EXPECT_EQ(rowsOf("A", "000101").size() + rowsOf("A", "000102").size(), 3u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
