// Delivery notes already invoiced: rebuilt from the invoice rows that came
// from them, reprinted to PDF from a copy of `mag` (the real table left as
// it was), and picked from the list of invoiced notes of their type.
#include <gtest/gtest.h>

#include "books/warehouse/invoiced_notes.h"
#include "platform/console/keys.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::warehouse::test {
namespace {

class InvoicedNotes : public TransformTest {
 protected:
  InvoicedNotes() {
    preparePrints();
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("ddtft"));
  }
  // Two notes invoiced together; a third entered after the run.
  void invoicedNotes() {
    storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}, {"ART002", 1, 50, 11}});
    storeDocument("S ", 'S', "000002", day(3, 2), "001", {{"ART002", 3, 30, 6.6}});
    const TransformRequest r = deferred(day(3, 31));
    ASSERT_TRUE(runTransform(rt, r, suspendedDocuments(rt, r)).ok());
    storeDocument("S ", 'S', "000003", day(4, 1), "001", {{"ART001", 1, 10, 2.2}});
  }
  static std::vector<std::string> described(const std::vector<MagRecord>& rows) {
    std::vector<std::string> out;
    for (const MagRecord& r : rows)
      out.push_back(r.date("DATA").dtos() + " " + r.text("CAUS") + r.text("NDOC") + " " + r.text("CDOC") +
                    r.text("RIGA") + " " + trimmed(r.text("CODICE")) + " " + money(r.number("DARE")) + " " +
                    money(r.number("AVERE")));
    return out;
  }
  std::string pdfText() {
    const std::vector<std::string> pdfs = filesLike("_tmp_rstmpft", ".pdf");
    EXPECT_EQ(pdfs.size(), 1u);
    if (pdfs.size() != 1) return "";
    int status = 0;
    return kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdfs[0], "-"}, status);
  }
};

TEST_F(InvoicedNotes, NoteIsRebuiltFromTheInvoiceRows) {
  invoicedNotes();
  const std::string d = day(3, 1).dtos();
  EXPECT_EQ(described(invoicedNoteRows(rt, "S ", "000001")),
            (std::vector<std::string>{d + " S 000001 SA 000001 219.60 0.00", d + " S 000001 SJ ART001 0.00 100.00",
                                      d + " S 000001 SJ ART002 0.00 50.00"}));
  // The head carries the invoice's totals, both notes' goods and VAT.
  EXPECT_EQ(described(invoicedNoteRows(rt, "S ", "000002")).front(),
            day(3, 2).dtos() + " S 000002 SA 000001 219.60 0.00");
  EXPECT_EQ(described(invoicedNoteRows(rt, "S ", "000002")).size(), 2u);
  // A note not invoiced, or unknown, is not rebuilt.
  EXPECT_TRUE(invoicedNoteRows(rt, "S ", "000003").empty());
  EXPECT_TRUE(invoicedNoteRows(rt, "S ", "000009").empty());
  const PrintOutcome none = printInvoicedNote(rt, "S ", "000003");
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.message, kNoDocuments);
}

TEST_F(InvoicedNotes, MenuEntryReprintsTheNoteAndLeavesTheTablesAsTheyWere) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("pdftotext").empty(), "pdftotext mancante");
  invoicedNotes();
  const std::string before = ledgerBytes();
  backend->key(key::kEnter);  // type "S "
  backend->text("1");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the note on the images not found
  call("M_PRG622");
  EXPECT_TRUE(sawText("Ristampa bolla :"));
  EXPECT_EQ(ledgerBytes(), before);
  const std::string text = pdfText();
  EXPECT_NE(text.find("S 000001"), std::string::npos) << text;
  EXPECT_NE(text.find("BULLONI"), std::string::npos) << text;
  EXPECT_EQ(text.find("V 000001"), std::string::npos) << text;
  openAll();
  expectSoundBooks();
}

TEST_F(InvoicedNotes, PickListOffersOnlyInvoicedNotes) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("pdftotext").empty(), "pdftotext mancante");
  invoicedNotes();
  backend->key(key::kEnter);  // type "S "
  backend->key(key::kF2);     // the invoiced notes: 000001 and 000002
  backend->keys({key::kDown, key::kEnter});
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the note on the images not found
  call("M_PRG622");
  EXPECT_TRUE(sawText("N.Docum.  Data Mov.  Codice Cliente"));
  EXPECT_FALSE(sawText("000003"));
  const std::string text = pdfText();
  EXPECT_NE(text.find("S 000002"), std::string::npos) << text;
  EXPECT_EQ(text.find("VITI"), std::string::npos) << text;
}

TEST_F(InvoicedNotes, EscPrintsNothing) {
  invoicedNotes();
  backend->key(key::kEsc);
  call("M_PRG622");
  EXPECT_TRUE(filesLike("_tmp_rstmpft", ".pdf").empty());
}

}  // namespace
}  // namespace kob::warehouse::test
