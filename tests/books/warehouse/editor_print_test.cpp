// The prints the editors start, driven as a person does: F9 on the grid of
// a delivery note saves it and prints it to the PDF chosen; F6 on the
// header of a stored sales invoice prints again the delivery notes it came
// from, and says so when it came from none. The PDFs pass qpdf and
// pdftotext shows the notes.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/invoices/invoices_module.h"
#include "books/warehouse/editor_print.h"
#include "books/warehouse/warehouse_documents.h"
#include "platform/console/keys.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::warehouse::test {
namespace {

class EditorPrintTest : public TransformTest {
 protected:
  EditorPrintTest() {
    registerWarehouseDocuments(rt);
    preparePrints();
    for (const char* form : {"ricmmve", "rigmmag", "dtraspo", "ricmove"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    addAccounts({{"120101", "CLIENTI", "A"}});
    openAll();
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(kCustomer)}, {"RAGSOC", txt("BIANCHI SPA")},
                       {"AGGANC", txt("120101")}});
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI")}, {"CPARTV", txt("400101")}, {"LISTINO", num(2.5)}});
  }
  // The values the "Prima Nota" form keeps for the editors it calls, and
  // the document's key.
  void declareJournalForm(const std::string& type, const std::string& number, const std::string& cls, Date date) {
    Variables& v = rt.service<Variables>();
    for (const char* name : {"MEXCLIFOR", "MCAUSPN", "MAGENTE", "LASTSCONTO", "MPDF"}) v.setPublic(name, txt("      "));
    v.setPublic("MCPARTE", txt("       "));
    v.setPublic("MTIPCAUSPN", txt(" "));
    v.setPublic("MPAGATO", yes(false));
    v.setPublic("LLOTTI", yes(false));
    v.setPublic("DOCMAG", txt("S"));
    v.setPublic("LESISTEMAG", yes(false));
    v.setPublic("MMAGANUM", txt("01"));
    v.setPublic("MAGA", yes(true));
    v.setPublic("MTDOC", txt(type));
    v.setPublic("MNDOC", txt(number));
    v.setPublic("MDATA", Value::date(date));
    v.setPublic("MCLASDOC", txt(cls));
    v.setPublic("MSTRREC", txt(""));
    v.setPublic("ACCESSNUM", txt(" "));
    v.setPublic("EDIREC", num(0));
    v.setPublic("MDUPLICA", yes(false));
    v.setPublic("MDOCGELATO", yes(false));
    v.setPublic("LDATITRASP", yes(false));
    v.setPublic("MTOTFT", num(0));
    v.setPublic("MCODICE", txt(kCustomer));
    v.setPublic("CNUMFAT", txt(""));
    v.setPublic("MDESCR", txt(""));
  }
  std::string pdfText(const std::string& file) {
    int status = -1;
    const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", file}, status);
    EXPECT_EQ(status, 0) << check;
    const std::string text =
        kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", file, "-"}, status);
    EXPECT_EQ(status, 0);
    return text;
  }
};

TEST_F(EditorPrintTest, F9OnTheGridSavesTheNoteAndPrintsIt) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("cam\xA7*tmag\xA7*tmov")}));
  declareJournalForm("S ", "000007", "S", day(4, 8));
  backend->text(kCustomer);
  backend->keys({key::kEnter, key::kF10});  // the header: the grid
  backend->text("MART1");
  backend->key(key::kEnter);
  backend->text("22");
  backend->key(key::kEnter);
  backend->text("10");
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->key(key::kUp);   // back on the row just typed
  backend->key(key::kF9);   // save and print
  backend->key(key::kF10);  // the transport data as proposed
  backend->keys({key::kDown, key::kEnter});  // "Crea PDF"
  backend->pause(1000);  // the print's polls of the keyboard find no key
  call("GSTMOVMAG");
  EXPECT_FALSE(sawText("non ancora disponibile"));
  const std::vector<std::string> rows = magRows("S ", "000007");
  ASSERT_EQ(rows.size(), 3u);  // the head, the article, the VAT
  EXPECT_EQ(rows.back().substr(0, 1), "R") << rows.back();
  const std::vector<std::string> files = filesLike("_tmp_rstmpft", ".pdf");
  ASSERT_EQ(files.size(), 1u);
  const std::string text = pdfText(files[0]);
  EXPECT_NE(text.find("DOCUMENTO DI TRASPORTO N. S 000007 del 08/04/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("ART1"), std::string::npos) << text;
  expectSoundBooks();
}

TEST_F(EditorPrintTest, F6OnAStoredInvoiceHeaderPrintsTheNotesItCameFrom) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  invoices::registerInvoices(rt);  // the header's own fields
  // Notes 3 and 4 turned into invoice 1; invoice 2 sold without notes.
  storeDocument("S ", 'S', "000003", day(2, 3), "001", {{"ART001", 2, 20, 4.4}});
  storeDocument("S ", 'S', "000004", day(2, 4), "001", {{"ART002", 5, 50, 11}});
  {
    const TransformRequest r = deferred(day(2, 28));
    ASSERT_TRUE(runTransform(rt, r, suspendedDocuments(rt, r)).ok());
  }
  storeDocument("V ", 'V', "000002", day(2, 28), "001", {{"ART001", 1, 10, 2.2}});
  PrivateScope scope(rt);
  for (const auto& [name, value] : std::vector<std::pair<const char*, Value>>{
           {"ESISTE", yes(true)}, {"MSCONTO", txt("      ")}, {"MDSCADE", Value::date(Date())},
           {"DOCRIT", txt("N")}, {"MCODPAG", txt("001")}, {"MEXCLIFOR", txt("      ")}})
    scope.declare(name, value);
  declareJournalForm("V ", "000001", "V", day(2, 28));
  backend->key(key::kF6);
  backend->pause(1000);  // the print's polls of the keyboard find no key
  backend->key(key::kEnter);  // the note on the letterhead images not found
  backend->key(key::kEsc);
  call("DATAENTRY", {txt("ricmove")});
  const std::vector<std::string> files = filesLike("_tmp_rstmpft", ".pdf");
  ASSERT_EQ(files.size(), 1u);
  const std::string text = pdfText(files[0]);
  EXPECT_NE(text.find("DOCUMENTO DI TRASPORTO N. S 000003 del 03/02/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("DOCUMENTO DI TRASPORTO N. S 000004 del 04/02/2026"), std::string::npos) << text;
  // Invoice 2 came from no note.
  rt.service<Variables>().assign("MNDOC", txt("000002"));
  backend->key(key::kF6);
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  call("DATAENTRY", {txt("ricmove")});
  EXPECT_TRUE(sawText(kNoOriginNotes));
  EXPECT_EQ(filesLike("_tmp_rstmpft", ".pdf").size(), 1u);
}

// A sales invoice with warehouse rows saved with F9 prints with the layout
// of its kind: deferred when its rows came from delivery notes, else
// accompanying when it has transport data, else immediate.
TEST_F(EditorPrintTest, SavedSalesInvoicePrintsAsDeferredAccompanyingOrImmediate) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  storeDocument("S ", 'S', "000003", day(2, 3), "001", {{"ART001", 2, 20, 4.4}});
  {
    const TransformRequest r = deferred(day(2, 28));
    ASSERT_TRUE(runTransform(rt, r, suspendedDocuments(rt, r)).ok());
  }
  storeDocument("V ", 'V', "000002", day(2, 28), "001", {{"ART001", 1, 10, 2.2}});
  appendAsIs("trs", {{"CAUS", txt("V ")}, {"NDOC", txt("000002")}, {"NCOLLI", num(1)}});
  storeDocument("V ", 'V', "000003", day(2, 28), "001", {{"ART001", 1, 10, 2.2}});
  // The number, the heading, and whether its print says that the letterhead
  // images are not in the folder (once for the same images).
  const struct {
    const char* number;
    const char* heading;
    bool images;
  } expected[] = {{"000001", "FATTURA DIFFERITA N. V 000001 del 28/02/2026", false},
                  {"000002", "FATTURA ACCOMPAGNATORIA N. V 000002 del 28/02/2026", true},
                  {"000003", "FATTURA N. V 000003 del 28/02/2026", false}};
  rt.service<Variables>().setPublic("LDATITRASP", yes(false));
  for (const auto& [number, heading, images] : expected) {
    SCOPED_TRACE(number);
    for (const std::string& f : filesLike("_tmp_rstmpft", ".pdf")) std::filesystem::remove(f);
    backend->keys({key::kDown, key::kEnter});  // "Crea PDF"
    if (images) {
      backend->pause(1000);  // the print's polls of the keyboard find no key
      backend->key(key::kEnter);
    }
    EditorPrint::savedDocument(rt, journal::DocumentKey{day(2, 28), "V ", number, 'V'});
    EXPECT_EQ(backend->scriptLeft(), 0u);
    const std::vector<std::string> files = filesLike("_tmp_rstmpft", ".pdf");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = pdfText(files[0]);
    EXPECT_NE(text.find(heading), std::string::npos) << text;
    openAll();
  }
  EXPECT_FALSE(sawText("non ancora disponibile"));
}

}  // namespace
}  // namespace kob::warehouse::test
