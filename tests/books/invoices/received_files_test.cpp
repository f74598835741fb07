// Purchases from the received e-invoices of the shared test data: every body
// of every valid file gives rows whose totals equal the body's VAT summary
// and a purchase the checker accepts; the invalid files are refused with a
// message and change nothing; a purchase from a file enters the register and
// moves the file among the registered ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_paths.h"
#include "books/invoices/editor_state.h"
#include "books/invoices/received_invoice.h"
#include "books/journal/vat_grid.h"
#include "books/journal/balance.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/invoices/invoice_fixture.h"

namespace kob::invoices::test {
namespace {

using einvoice::XmlDocument;
namespace fs = std::filesystem;

// Files of the shared received folder that the import refuses. The first test skips them, and the
// third expects each to be refused with a message of its own.
const char* const kInvalid[] = {"IT01234567890_FPR04.xml", "IT01234567890_FPR05.xml",
                                "ZGEXQROO37831_anonimizzata.xml"};

// The whole file name, extension included, is compared exactly. A name that differs only in letter
// case is not treated as invalid.
bool invalid(const std::string& name) {
  for (const char* n : kInvalid)
    if (name == n) return true;
  return false;
}

// Works on the invoice fixture's company. The helpers parse a received file, leave the public
// variables that the import sets for one body, and add up a body's VAT summary so tests can
// compare it with the rows the preparation builds.
class ReceivedFiles : public InvoiceTest {
 protected:
  // A parse failure is reported with the path and the parser's problem text, but the document is
  // still returned, so the calling test goes on with it.
  Ref<XmlDocument> load(const std::string& path) {
    auto doc = makeRef<XmlDocument>();
    std::string problem;
    EXPECT_TRUE(doc->parse(einvoice::test::readFile(path), problem)) << path << problem;
    return doc;
  }
  // The variables the import of received invoices sets for a body.
  void setAsTheImport(const Ref<XmlDocument>& doc, xml::Node body, const std::string& path) {
    Variables& v = rt.service<Variables>();
    v.setPublic("OFEL", Value::object(doc));
    v.setPublic("CFELXML", txt(path));
    v.setPublic("MPROTSDI", txt("123456789"));
    v.setPublic("MDACCO", Value::date(day(2, 1)));
    v.setPublic("MCODICE", txt(kSupplier));
    // For a credit note the fund contribution is stored negated, so RIMB2 carries the same sign as
    // the rows. The rate is read unsigned.
    const double sign = ReceivedInvoice::creditNote(*doc, body) ? -1 : 1;
    double rimb2 = 0, rate = 0;
    if (xml::Node cassa = doc->first("DatiCassaPrevidenziale", body)) {
      rimb2 = sign * parseNumber(einvoice::textAt(*doc, "ImportoContributoCassa", cassa).value_or("0"));
      rate = parseNumber(einvoice::textAt(*doc, "AliquotaIVA", cassa).value_or("0"));
      // A zero rate in the fund block is replaced by the rate of the VAT code that the block's
      // Natura maps to. Two Enter keys are queued first, for any messages shown along the way.
      if (rate == 0) {
        acceptMessages(2);
        rate = masterdata::vatCodeNumber(ReceivedInvoice::natureToVatCode(
            rt, einvoice::textAt(*doc, "Natura", cassa).value_or("")));
      }
    }
    // These are set even when the body has no fund block, so the zeros replace what a previous
    // body left.
    v.setPublic("RIMB2", num(rimb2));
    v.setPublic("INPS4", num(0));
    v.setPublic("MALIQ", num(rate));
  }
  // Adds the named field over every DatiRiepilogo child of the body's DatiBeniServizi, with a
  // missing field counted as 0. For example, summaries of 100.00 and 50.00 give 150.00.
  double summaryTotal(const XmlDocument& doc, xml::Node body, const char* name) {
    double sum = 0;
    xml::Node goods = doc.first("DatiBeniServizi", body);
    for (xml::Node n = goods.first_child(); n; n = n.next_sibling())
      if (std::string(n.name()) == "DatiRiepilogo") sum += parseNumber(einvoice::textAt(doc, name, n).value_or("0"));
    return sum;
  }
  // Used to show that refused imports add no rows to the journal.
  size_t movRows() { return area("mov").table().recCount(); }
};

TEST_F(ReceivedFiles, EveryBodyGivesAPurchaseEqualToItsSummary) {
  KOB_NEEDS_SHARED_DATA();
  int bodiesSeen = 0;
  for (const auto& e : fs::directory_iterator(einvoice::test::receivedFolder())) {
    const std::string name = e.path().filename().string();
    // The extension is lowered, so files ending in ".XML" are tried as well.
    const std::string ext = lowerAscii(e.path().extension().string());
    if (ext != ".xml" || invalid(name)) continue;
    Ref<XmlDocument> doc = load(e.path().string());
    std::vector<xml::Node> bodies = ReceivedInvoice::bodies(*doc);
    ASSERT_FALSE(bodies.empty()) << name;
    for (size_t b = 0; b < bodies.size(); ++b) {
      SCOPED_TRACE(name + " body " + std::to_string(b + 1));
      // An empty problem text is what lets a body through the import's checks.
      ASSERT_EQ(ReceivedInvoice::problem(*doc, bodies[b]), "");
      setAsTheImport(doc, bodies[b], e.path().string());
      // Eight Enter keys cover the messages that the row preparation may show. clearScript then
      // drops any key left over, so none reaches the save.
      acceptMessages(8);
      select("mov");
      // PREPRIGAV takes the body's 1-based position, so loop index b is passed as b + 1.
      ASSERT_TRUE(ok("PREPRIGAV", {num(static_cast<double>(b + 1))}));
      backend->clearScript();
      std::vector<VatLine> lines = EditorState::lines(rt);
      ASSERT_FALSE(lines.empty());
      journal::VatSummary s;
      // Each row is added with the rate of its own VAT code. The totals are then compared in cents
      // with the file's summary, negated for a credit note: a summary of 15.00 taxable on a credit
      // note expects -1500.
      for (const VatLine& l : lines) s.add(l.taxable, l.vat, masterdata::vatRate(rt, l.vatCode));
      const double sign = ReceivedInvoice::creditNote(*doc, bodies[b]) ? -1 : 1;
      EXPECT_EQ(s.taxableTotal(), Cents::of(sign * summaryTotal(*doc, bodies[b], "ImponibileImporto")).count());
      EXPECT_EQ(s.rowVat(), Cents::of(sign * summaryTotal(*doc, bodies[b], "Imposta")).count());
      // The same check that the VAT grid applies must accept the rows built from the file.
      EXPECT_TRUE(journal::VatGrid::check(s, 0, "tmov").accepted);
      InvoiceHeader h = header('A', "A", "", day(2, 10));
      // Each purchase gets its own supplier number (R1, R2, ...), so the same supplier's invoices
      // are not refused as repeats of one another.
      h.supplierNumber = "R" + std::to_string(++bodiesSeen);
      acceptMessages(2);
      EXPECT_TRUE(saveNew(h, lines).ok());
      backend->clearScript();
    }
  }
  EXPECT_EQ(bodiesSeen, 36);  // 34 valid files, two of them with two bodies
  expectSoundBooks();
}

TEST_F(ReceivedFiles, CreditNotesEqualTheFile) {
  KOB_NEEDS_SHARED_DATA();
  struct Case {
    const char* name;
    double taxable;
  } cases[] = {{"IT01234567890_FPR06.xml", -15.00}, {"IT01234567890_FPR07.xml", 20.00}};
  for (const Case& c : cases) {
    Ref<XmlDocument> doc = load(einvoice::test::receivedFolder() + c.name);
    // Rows are taken straight from the first body, on account 600101, with no import variables
    // set. The signed sum of the taxable amounts must match the expected value: -15.00 for one
    // file, +20.00 for the other.
    std::vector<VatLine> lines = ReceivedInvoice::lines(rt, *doc, ReceivedInvoice::bodies(*doc)[0], "600101", {});
    double sum = 0;
    for (const VatLine& l : lines) sum += l.taxable;
    EXPECT_DOUBLE_EQ(sum, c.taxable) << c.name;
  }
}

TEST_F(ReceivedFiles, InvalidFilesAreRefusedAndChangeNothing) {
  KOB_NEEDS_SHARED_DATA();
  // A row is already in the edit before the imports. After each refusal, tmov must still hold one
  // record, as checked below.
  fillEdit({{"G", "600101", "D", 10.00}});
  const size_t before = movRows();
  struct Case {
    const char* name;
    const char* says;
  } cases[] = {{"IT01234567890_FPR04.xml", "data del documento '2019-02-15 ' non valida"},
               {"IT01234567890_FPR05.xml", "non valida"},
               {"ZGEXQROO37831_anonimizzata.xml", "spazio dei nomi"}};
  for (const Case& c : cases) {
    Ref<XmlDocument> doc = load(einvoice::test::receivedFolder() + c.name);
    setAsTheImport(doc, ReceivedInvoice::bodies(*doc)[0], einvoice::test::receivedFolder() + c.name);
    // The expected text is matched as a substring, so a short fragment such as "non valida" also
    // accepts a longer message.
    EXPECT_NE(ReceivedInvoice::problem(*doc, ReceivedInvoice::bodies(*doc)[0]).find(c.says), std::string::npos)
        << c.name << ": " << ReceivedInvoice::problem(*doc, ReceivedInvoice::bodies(*doc)[0]);
    // One Enter for the refusal message that the preparation shows.
    acceptMessages(1);
    EXPECT_FALSE(ok("PREPRIGAV", {num(1)})) << c.name;
    backend->clearScript();
    EXPECT_EQ(area("tmov").table().recCount(), 1u) << c.name;
  }
  EXPECT_TRUE(sawText("non \xC3\xA8 una fattura elettronica valida"));
  // The journal keeps the row count it had before the three imports.
  EXPECT_EQ(movRows(), before);
}

TEST_F(ReceivedFiles, APurchaseFromAFileEntersTheRegister) {
  KOB_NEEDS_SHARED_DATA();
  // The file is copied into the company's purchase inbox, so the save can move it into acquisite/
  // once the purchase is stored.
  const std::string inbox = dir + "/ftel/001/acquisti/";
  fs::create_directories(inbox);
  const std::string file = inbox + "IT05979361218_004.xml";
  fs::copy_file(einvoice::test::receivedFolder() + "IT05979361218_004.xml", file);
  Ref<XmlDocument> doc = load(file);
  setAsTheImport(doc, ReceivedInvoice::bodies(*doc)[0], file);
  acceptMessages(4);
  select("mov");
  ASSERT_TRUE(ok("PREPRIGAV"));
  // The received file kept by the editor state is passed to the save; the assertions below find
  // the save's register entry and the moved file.
  SaveResult r = saveNew(header('A', "A", "", day(2, 12)), EditorState::lines(rt), EditorState::receivedFile(rt));
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT05979361218_004.xml"));
  // recordOf gives 0 when the register has no entry for the class, type and number.
  const uint32_t rec = einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber);
  ASSERT_NE(rec, 0u);
  dbf::WorkArea& fel = area("fel");
  fel.goTo(rec);
  EXPECT_EQ(fel.text("PROTINV"), "00001");
  EXPECT_EQ(trimRight(fel.text("NOMEFILE")), "IT05979361218_004.xml");
  EXPECT_EQ(trimRight(fel.text("PROTSDI")), "123456789");
  // The stored memo must expand to exactly the content of the file.
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("FILEXML") - 1).textCopy()).value_or(""),
            einvoice::test::received("IT05979361218_004.xml"));
  expectSoundBooks();
}

TEST_F(ReceivedFiles, ADuplicateFromAFileCompletesTheRegister) {
  KOB_NEEDS_SHARED_DATA();
  const std::string inbox = dir + "/ftel/001/acquisti/";
  fs::create_directories(inbox);
  // The same supplier's invoice already registered by hand, without an entry in the register.
  InvoiceHeader h = header('A', "A", "", day(2, 12));
  h.supplierNumber = "FT-9";
  // The purchase is saved on the journal like any typed one; lastNumber keeps its number for the
  // register lookups below.
  select("mov");
  ASSERT_TRUE(saveNew(h, {line("600101", 100.00, " 22", 22.00)}).ok());
  const std::string registered = lastNumber;
  // Public variables set before calling NODUPFATT with the supplier, the supplier's number and the
  // date of the purchase already registered.
  Variables& v = rt.service<Variables>();
  v.setPublic("MCLASDOC", txt("A"));
  v.setPublic("MTDOC", txt("A"));
  v.setPublic("ESISTE", Value::logical(false));
  v.setPublic("EDIREC", num(0));
  for (const char* copy : {"IT05979361218_004.xml", "IT05979361218_002.xml"}) {
    fs::copy_file(einvoice::test::receivedFolder() + copy, inbox + copy);
  }
  // First the user declines, then accepts: a new entry for the registered purchase.
  for (const char* answer : {"N", "S"}) {
    Ref<XmlDocument> doc = load(inbox + "IT05979361218_004.xml");
    setAsTheImport(doc, ReceivedInvoice::bodies(*doc)[0], inbox + "IT05979361218_004.xml");
    backend->text(answer);
    // NODUPFATT returns false for both answers. Only after "S" does the registered purchase gain a
    // register entry.
    EXPECT_FALSE(ok("NODUPFATT", {txt(kSupplier), txt("FT-9"), Value::date(day(2, 12))})) << answer;
    EXPECT_EQ(einvoice::FelRegister::recordOf(rt, "A", "A ", registered) != 0, *answer == 'S') << answer;
  }
  EXPECT_TRUE(sawText("ma non \xC3\xA8 presente nel registro delle fatture elettroniche."));
  // After the accepted answer, the file has left the inbox for acquisite/.
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT05979361218_004.xml"));
  EXPECT_FALSE(fs::exists(inbox + "IT05979361218_004.xml"));

  // Received again with an entry present: the entry is completed from the
  // file, and on request every file of the folder already in the register
  // leaves it.
  const uint32_t rec = einvoice::FelRegister::recordOf(rt, "A", "A ", registered);
  dbf::WorkArea& fel = area("fel");
  fel.goTo(rec);
  // FILEXML is emptied so that the next receipt of the same file has an entry to complete.
  ASSERT_TRUE(fel.lockRecord(rec, true));
  fel.put(fel.fieldPos("FILEXML") - 1, txt(""));
  fel.commit();
  fel.unlock(rec);
  // An entry of another purchase names the other file, still without it.
  ASSERT_TRUE(fel.append(false));
  fel.put(fel.fieldPos("TIPO") - 1, txt("A"));
  fel.put(fel.fieldPos("PROTINV") - 1, txt("00099"));
  fel.put(fel.fieldPos("CAUS") - 1, txt("A "));
  fel.put(fel.fieldPos("NDOC") - 1, txt("000777"));
  fel.put(fel.fieldPos("NOMEFILE") - 1, txt("IT05979361218_002.xml"));
  fel.commit();
  const uint32_t other = fel.recno();
  fel.unlock(other);
  // The file is copied in again, because the accepted answer above moved it away.
  fs::copy_file(einvoice::test::receivedFolder() + "IT05979361218_004.xml", inbox + "IT05979361218_004.xml");
  Ref<XmlDocument> doc = load(inbox + "IT05979361218_004.xml");
  setAsTheImport(doc, ReceivedInvoice::bodies(*doc)[0], inbox + "IT05979361218_004.xml");
  // Leftover keys are dropped, so "S" answers the question about moving every file already in the
  // register.
  backend->clearScript();
  backend->text("S");
  EXPECT_FALSE(ok("NODUPFATT", {txt(kSupplier), txt("FT-9"), Value::date(day(2, 12))}));
  EXPECT_TRUE(sawText("tutti i documenti gi\xC3\xA0 acquisiti?"));
  fel.goTo(rec);
  EXPECT_EQ(trimRight(fel.text("NOMEFILE")), "IT05979361218_004.xml");
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("FILEXML") - 1).textCopy()).value_or(""),
            einvoice::test::received("IT05979361218_004.xml"));
  EXPECT_FALSE(fs::exists(inbox + "IT05979361218_004.xml"));
  // The other file's name was in the register: it left the folder too and
  // completed its entry.
  EXPECT_FALSE(fs::exists(inbox + "IT05979361218_002.xml"));
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT05979361218_002.xml"));
  fel.goTo(other);
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("FILEXML") - 1).textCopy()).value_or(""),
            einvoice::test::received("IT05979361218_002.xml"));
  // Three rows, the same count a typed purchase of one 22% line gives (party, cost and VAT). So
  // none of the received duplicates wrote to the journal.
  EXPECT_EQ(movRows(), 3u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
