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
#include "books/invoices/vat_grid.h"
#include "books/journal/balance.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/text.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/invoices/invoice_fixture.h"

namespace kob::invoices::test {
namespace {

using einvoice::XmlDocument;
namespace fs = std::filesystem;

const char* const kInvalid[] = {"IT01234567890_FPR04.xml", "IT01234567890_FPR05.xml",
                                "ZGEXQROO37831_anonimizzata.xml"};

bool invalid(const std::string& name) {
  for (const char* n : kInvalid)
    if (name == n) return true;
  return false;
}

class ReceivedFiles : public InvoiceTest {
 protected:
  Ref<XmlDocument> load(const std::string& path) {
    auto doc = makeRef<XmlDocument>();
    std::string problem;
    EXPECT_TRUE(doc->parse(einvoice::test::readFile(path), problem)) << path << problem;
    return doc;
  }
  // The variables the import of received invoices sets for a body.
  void setAsTheImport(const Ref<XmlDocument>& doc, pugi::xml_node body, const std::string& path) {
    Variables& v = rt.service<Variables>();
    v.setPublic("OFEL", Value::object(doc));
    v.setPublic("CFELXML", txt(path));
    v.setPublic("MPROTSDI", txt("123456789"));
    v.setPublic("MDACCO", Value::date(day(2, 1)));
    v.setPublic("MCODICE", txt(kSupplier));
    const double sign = ReceivedInvoice::creditNote(*doc, body) ? -1 : 1;
    double rimb2 = 0, rate = 0;
    if (pugi::xml_node cassa = doc->first("DatiCassaPrevidenziale", body)) {
      rimb2 = sign * parseNumber(einvoice::textAt(*doc, "ImportoContributoCassa", cassa).value_or("0"));
      rate = parseNumber(einvoice::textAt(*doc, "AliquotaIVA", cassa).value_or("0"));
      if (rate == 0) {
        acceptMessages(2);
        rate = masterdata::vatCodeNumber(ReceivedInvoice::natureToVatCode(
            rt, einvoice::textAt(*doc, "Natura", cassa).value_or("")));
      }
    }
    v.setPublic("RIMB2", num(rimb2));
    v.setPublic("INPS4", num(0));
    v.setPublic("MALIQ", num(rate));
  }
  double summaryTotal(const XmlDocument& doc, pugi::xml_node body, const char* name) {
    double sum = 0;
    pugi::xml_node goods = doc.first("DatiBeniServizi", body);
    for (pugi::xml_node n = goods.first_child(); n; n = n.next_sibling())
      if (std::string(n.name()) == "DatiRiepilogo") sum += parseNumber(einvoice::textAt(doc, name, n).value_or("0"));
    return sum;
  }
  size_t movRows() { return area("mov").table().recCount(); }
};

TEST_F(ReceivedFiles, EveryBodyGivesAPurchaseEqualToItsSummary) {
  KOB_NEEDS_SHARED_DATA();
  int bodiesSeen = 0;
  for (const auto& e : fs::directory_iterator(einvoice::test::receivedFolder())) {
    const std::string name = e.path().filename().string();
    const std::string ext = lowerAscii(e.path().extension().string());
    if (ext != ".xml" || invalid(name)) continue;
    Ref<XmlDocument> doc = load(e.path().string());
    std::vector<pugi::xml_node> bodies = ReceivedInvoice::bodies(*doc);
    ASSERT_FALSE(bodies.empty()) << name;
    for (size_t b = 0; b < bodies.size(); ++b) {
      SCOPED_TRACE(name + " body " + std::to_string(b + 1));
      ASSERT_EQ(ReceivedInvoice::problem(*doc, bodies[b]), "");
      setAsTheImport(doc, bodies[b], e.path().string());
      acceptMessages(8);
      select("mov");
      ASSERT_TRUE(ok("PREPRIGAV", {num(static_cast<double>(b + 1))}));
      backend->clearScript();
      std::vector<VatLine> lines = EditorState::lines(rt);
      ASSERT_FALSE(lines.empty());
      journal::VatSummary s;
      for (const VatLine& l : lines) s.add(l.taxable, l.vat, masterdata::vatRate(rt, l.vatCode));
      const double sign = ReceivedInvoice::creditNote(*doc, bodies[b]) ? -1 : 1;
      EXPECT_EQ(s.taxableTotal(), journal::cents(sign * summaryTotal(*doc, bodies[b], "ImponibileImporto")));
      EXPECT_EQ(s.rowVat(), journal::cents(sign * summaryTotal(*doc, bodies[b], "Imposta")));
      EXPECT_TRUE(VatGrid::check(s, 0, "tmov").accepted);
      InvoiceHeader h = header('A', "A", "", day(2, 10));
      h.supplierNumber = "R" + std::to_string(++bodiesSeen);
      acceptMessages(2);
      EXPECT_TRUE(saveNew(h, lines).written);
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
    std::vector<VatLine> lines = ReceivedInvoice::lines(rt, *doc, ReceivedInvoice::bodies(*doc)[0], "600101", {});
    double sum = 0;
    for (const VatLine& l : lines) sum += l.taxable;
    EXPECT_DOUBLE_EQ(sum, c.taxable) << c.name;
  }
}

TEST_F(ReceivedFiles, InvalidFilesAreRefusedAndChangeNothing) {
  KOB_NEEDS_SHARED_DATA();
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
    EXPECT_NE(ReceivedInvoice::problem(*doc, ReceivedInvoice::bodies(*doc)[0]).find(c.says), std::string::npos)
        << c.name << ": " << ReceivedInvoice::problem(*doc, ReceivedInvoice::bodies(*doc)[0]);
    acceptMessages(1);
    EXPECT_FALSE(ok("PREPRIGAV", {num(1)})) << c.name;
    backend->clearScript();
    EXPECT_EQ(area("tmov").table().recCount(), 1u) << c.name;
  }
  EXPECT_TRUE(sawText("non \xC3\xA8 una fattura elettronica valida"));
  EXPECT_EQ(movRows(), before);
}

TEST_F(ReceivedFiles, APurchaseFromAFileEntersTheRegister) {
  KOB_NEEDS_SHARED_DATA();
  const std::string inbox = dir + "/ftel/001/acquisti/";
  fs::create_directories(inbox);
  const std::string file = inbox + "IT05979361218_004.xml";
  fs::copy_file(einvoice::test::receivedFolder() + "IT05979361218_004.xml", file);
  Ref<XmlDocument> doc = load(file);
  setAsTheImport(doc, ReceivedInvoice::bodies(*doc)[0], file);
  acceptMessages(4);
  select("mov");
  ASSERT_TRUE(ok("PREPRIGAV"));
  SaveResult r = saveNew(header('A', "A", "", day(2, 12)), EditorState::lines(rt), EditorState::receivedFile(rt));
  ASSERT_TRUE(r.written);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT05979361218_004.xml"));
  const uint32_t rec = einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber);
  ASSERT_NE(rec, 0u);
  dbf::WorkArea& fel = area("fel");
  fel.goTo(rec);
  EXPECT_EQ(fel.text("PROTINV"), "00001");
  EXPECT_EQ(journal::rtrim(fel.text("NOMEFILE")), "IT05979361218_004.xml");
  EXPECT_EQ(journal::rtrim(fel.text("PROTSDI")), "123456789");
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("FILEXML") - 1).textCopy()).value_or(""),
            einvoice::test::received("IT05979361218_004.xml"));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
