// The journal writer on its return value: a refusal and a write fault come
// back in the outcome (the text ending with the document not saved, or the
// error the writer raised) with nothing shown on the way, and MEMMOVPN,
// the screen's side, shows the refusal; so does the removal of a document.
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "books/journal/document_removal.h"

namespace kob::journal::test {
namespace {

class WriteOutcome : public JournalTest {
 protected:
  void SetUp() override { openJournal(); }
  // The document the editor's variables and rows describe.
  DocumentWrite document(const std::string& number, Date date) {
    newDocument("P ", number, date);
    fillEdit({{"G", "100104", "D", 10}, {"G", "160201", "A", 10}});
    select("mov");
    return JournalSave::request(rt);
  }
  bool waited() const { return !backend->snapshots.empty(); }
};

TEST_F(WriteOutcome, ATakenNumberIsRefusedInTheOutcome) {
  ASSERT_TRUE(DocumentSave::write(rt, document("000001", day(6, 1))).ok());
  const common::Outcome out = DocumentSave::write(rt, document("000001", day(6, 2)));
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message,
            "Il numero 000001 del tipo P  \xE8 gi\xE0 usato dal documento del 01/06/2026.\n\nDocumento non memorizzato.");
  EXPECT_EQ(out.title, "ERRORE");
  EXPECT_FALSE(out.error);
  EXPECT_FALSE(waited());
  EXPECT_EQ(stored("P ", "000001", day(6, 2)).size(), 0u);
  // The screen's save shows the same text.
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("MEMMOVPN"));
  EXPECT_TRUE(sawText("Documento non memorizzato."));
  expectSoundBooks();
}

// The company on "mem:", where a write can be made to fail.
class WriteFault : public WriteOutcome {
 protected:
  void SetUp() override { openOnMemory(); }
};

// The fault comes back in the outcome, for the screen to tell; it does not
// go through the error handler.
TEST_F(WriteFault, AFaultComesBackInTheOutcomeAndWritesNothing) {
  const common::Outcome out = withMovFailing([&] { return DocumentSave::write(rt, document("000001", day(6, 1))); });
  EXPECT_FALSE(out.error);
  EXPECT_NE(out.message.find("Documento non memorizzato."), std::string::npos) << out.message;
  EXPECT_FALSE(waited());
  EXPECT_EQ(stored("P ", "000001", day(6, 1)).size(), 0u);
  areas().closeAll();
  books::BookReport report = books::BookCheck::run(rt.service<files::FileSystem>(), "mem:", "001", kYear);
  EXPECT_TRUE(report.problem.empty()) << report.problem;
  EXPECT_EQ(report.violations, std::vector<std::string>{});
}

TEST_F(WriteFault, ARemovalThatFailsSaysTheDocumentWasNotRemoved) {
  ASSERT_TRUE(DocumentSave::write(rt, document("000001", day(6, 1))).ok());
  const common::Outcome out = withMovFailing([&] {
    select("mov");
    return DocumentRemoval::removeDocument(rt, day(6, 1).dtos() + "P 000001");
  });
  EXPECT_EQ(out.message.rfind("Documento non cancellato: Registrazione interrotta nell'archivio MOV", 0), 0u)
      << out.message;
  EXPECT_NE(out.message.find("Nessuna modifica scritta."), std::string::npos) << out.message;
  EXPECT_FALSE(waited());
}

}  // namespace
}  // namespace kob::journal::test
