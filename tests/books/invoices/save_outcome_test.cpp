// The invoice save on its return value: refusals and a write fault come
// back as the outcome's Italian text (a write fault never through the
// error handler), a done save with the note on its linked documents, and
// nothing is shown on the way but the wait message; the question about a
// missing linked document is asked through the caller's Confirm.
#include <gtest/gtest.h>

#include <algorithm>

#include "books/invoices/linked_documents.h"
#include "platform/files/filesystem.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "tests/support/write_fault.h"
#include "vorlan/data/document_writer.h"

namespace kob::invoices::test {
namespace {

class SaveOutcome : public InvoiceTest {
 protected:
  // Whether the program waited for the user (a message box, a question).
  bool waited() const { return !backend->snapshots.empty(); }
  SaveResult saveNewQuietly(InvoiceHeader h, const std::vector<VatLine>& lines) {
    return InvoiceSave::save(rt, numbered(std::move(h)), lines);
  }
};

TEST_F(SaveOutcome, RefusalsAreReturnedNotShown) {
  ASSERT_TRUE(saveNewQuietly(header('V', "V", "", day(3, 10)), {line("800101", 100.00, " 22", 22.00)}).ok());
  std::optional<StoredInvoice> inv = InvoiceRead::read(rt, "V ", lastNumber);
  ASSERT_TRUE(inv);
  inv->header.total = 0;
  ASSERT_TRUE(InvoiceSave::save(rt, inv->header, {line("800101", 200.00, " 22", 44.00)}).ok());
  struct Case {
    const char* what;
    std::vector<VatLine> lines;
    std::string message;
    const char* title;
  } cases[] = {
      {"no VAT rows", {}, "Il documento non ha righe IVA.\n\nDocumento non memorizzato.", "ATTENZIONE"},
      {"read before the last save",
       {line("800101", 300.00, " 22", 66.00)},
       "Documento non registrato: Il documento \xE8 stato modificato da un altro utente dopo la lettura..\n\n"
       "Documento non memorizzato.",
       "ERRORE"},
  };
  for (const Case& c : cases) {
    rt.service<Variables>().assign("MPAGATO", Value::logical(true));
    backend->snapshots.clear();
    const SaveResult r = InvoiceSave::save(rt, inv->header, c.lines);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    EXPECT_EQ(r.title, c.title) << c.what;
    EXPECT_FALSE(r.error) << c.what;
    EXPECT_FALSE(waited()) << c.what;
    EXPECT_FALSE(rt.service<Variables>().value("MPAGATO").asLogical()) << c.what;
  }
  EXPECT_EQ(rowsOf("V", lastNumber)[0], "A C 000001 244.00 0.00");
  expectSoundBooks();
}

TEST_F(SaveOutcome, ADoneSaveCarriesTheNoteOnItsLinkedDocuments) {
  const SaveResult r = saveNewQuietly(header('A', "A", "", day(5, 6)), {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.message, "Sono stati automaticamente emessi\ni documenti VR " + r.vr + " e P  " + r.p +
                           "\nin quanto il documento corrente \xE8 assoggettato al\nreverse charge");
  EXPECT_EQ(r.title, "ATTENZIONE");
  EXPECT_FALSE(sawText("automaticamente"));
  expectSoundBooks();
}

TEST_F(SaveOutcome, AMissingLinkedDocumentIsAskedThroughTheCallersConfirm) {
  const SaveResult first = saveNewQuietly(header('A', "A", "", day(5, 6)), {line("600101", 1000.00, "22R", 220.00)});
  ASSERT_TRUE(first.ok()) << first.message;
  const std::string purchase = lastNumber;
  // The VR document goes behind the purchase's back.
  {
    std::optional<StoredDocument> vr = LinkedDocuments::find(rt, "VR", first.vr);
    ASSERT_TRUE(vr);
    dbf::WorkArea& mov = area("mov");
    for (uint32_t rec : vr->records) {
      ASSERT_TRUE(mov.goTo(rec) && mov.lockRecord(rec, true));
      mov.setDeleted(true);
    }
    ASSERT_TRUE(mov.commit());
    mov.unlock(0);
    ASSERT_TRUE(rowsOf("VR", first.vr).empty());
  }
  for (const bool yes : {false, true}) {
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, "A ", purchase);
    ASSERT_TRUE(inv);
    inv->header.total = 0;
    std::vector<std::string> asked;
    const SaveResult r = InvoiceSave::save(rt, inv->header, {line("600101", 1000.00, "22R", 220.00)}, {},
                                           [&](const std::string& q) {
                                             asked.push_back(q);
                                             return yes;
                                           });
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(asked.size(), 1u) << yes;
    EXPECT_EQ(asked[0], "Non \xE8 stato trovato il documento VR " + first.vr + " associato.\n\nSi desidera rigenerarlo?");
    EXPECT_EQ(rowsOf("VR", first.vr).size(), yes ? 3u : 0u);
    if (yes) break;
  }
  expectSoundBooks();
}

// The company on "mem:", where a write can be made to fail.
class SaveFault : public SaveOutcome {
 protected:
  SaveFault() {
    areas().closeAll();
    rt.settings().defaultPath = "mem:";
    writeCodes();
    setAutoAccount("034", kSelf);
    open();
  }
  files::FileSystem& fs() { return rt.service<files::FileSystem>(); }
};

// A write fault of the save never reaches the error handler: it comes back
// in the outcome, untold, for the screen to show.
TEST_F(SaveFault, AWriteFaultIsReturnedUntoldAndNeverReachesTheHandler) {
  ASSERT_TRUE(saveNewQuietly(header('V', "V", "", day(3, 10)), {line("800101", 100.00, " 22", 22.00)}).ok());
  kob::testing::WriteFaultScope fault(rt, area("mov").table().path());
  rt.service<Variables>().assign("MPAGATO", Value::logical(true));
  backend->snapshots.clear();
  const SaveResult r = saveNewQuietly(header('V', "V", "", day(3, 11)), {line("800101", 50.00, " 22", 11.00)});
  fault.end();
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.error);
  EXPECT_EQ(fault.raised, std::vector<int>{});
  EXPECT_EQ(r.message.rfind("Registrazione interrotta nell'archivio MOV: errore di scrittura", 0), 0u) << r.message;
  const std::string tail = "\n\nDocumento non memorizzato.";
  EXPECT_EQ(r.message.substr(r.message.size() - std::min(r.message.size(), tail.size())), tail) << r.message;
  EXPECT_TRUE(r.untold()) << "the screen tells the user";
  EXPECT_FALSE(waited());
  EXPECT_FALSE(rt.service<Variables>().value("MPAGATO").asLogical());
  areas().closeAll();
  books::BookReport report = books::BookCheck::run(fs(), "mem:", "001", kYear);
  EXPECT_TRUE(report.problem.empty()) << report.problem;
  EXPECT_EQ(report.violations, std::vector<std::string>{});
}

}  // namespace
}  // namespace kob::invoices::test
