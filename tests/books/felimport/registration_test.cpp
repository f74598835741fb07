// Every valid received file of the shared test data registered through the
// import: each body filled into the purchase's variables, its rows built
// and the purchase saved with the file; one purchase per body, totals equal
// to the body's VAT summary, new suppliers created once, the register
// holding every purchase and the files moved among the registered ones
// after their last body; the checker of the books passes.
#include <gtest/gtest.h>

#include <set>

#include "books/felimport/purchase_import.h"
#include "books/invoices/editor_state.h"
#include "books/invoices/invoice_lent.h"
#include "books/invoices/received_invoice.h"
#include "books/journal/vat_grid.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_paths.h"
#include "books/journal/balance.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "tests/books/felimport/felimport_fixture.h"

namespace kob::felimport::test {
namespace {

using einvoice::XmlDocument;
using invoices::InvoiceHeader;
using invoices::VatLine;

// Refused by the registration for their contents (a date with blanks, a
// foreign namespace); the fake signed file holds nothing.
bool registrable(const std::string& name) {
  for (const char* n : {"IT01234567890_FPR04.xml", "IT01234567890_FPR05.xml", "ZGEXQROO37831_anonimizzata.xml",
                        "IT05979361218_fake.xml.p7m"})
    if (name == n) return false;
  return true;
}

class Registration : public FelImportTest {
 protected:
  Registration() {
    // The user accepts the withholding form as the import filled it.
    rt.service<invoices::InvoiceLent>().withholdingForm = {"VRITEN",
                                                           [](Runtime&, Args&) { return Value::logical(true); }};
    // The card opens on the code in the field being typed (_VAR); the codes
    // seen are kept in REVIEWED, one per line.
    rt.functions().add("TGSTARCCONTO", [](Runtime& r, Args&) {
      Variables& vars = r.service<Variables>();
      const Value* typed = vars.find("_VAR");
      const Value* seen = vars.find("REVIEWED");
      std::string all = seen && seen->isText() ? seen->textCopy() : std::string();
      all += (typed && typed->isText() ? typed->textCopy() : std::string()) + "\n";
      vars.setPublic("REVIEWED", Value::text(all));
      return Value::logical(true);
    });
  }
  // The codes whose supplier card was opened.
  std::set<std::string> reviewed() {
    const Value* seen = rt.service<Variables>().find("REVIEWED");
    std::set<std::string> codes;
    std::string all = seen && seen->isText() ? seen->textCopy() : std::string();
    for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) codes.insert(all.substr(at, end - at));
    return codes;
  }
  double summaryTotal(const XmlDocument& doc, xml::Node body, const char* name) {
    double sum = 0;
    xml::Node goods = doc.first("DatiBeniServizi", body);
    for (xml::Node n = goods.first_child(); n; n = n.next_sibling())
      if (std::string(n.name()) == "DatiRiepilogo") sum += parseNumber(einvoice::textAt(doc, name, n).value_or("0"));
    return sum;
  }
};

TEST_F(Registration, EveryValidFileRegistersOnePurchasePerBody) {
  KOB_NEEDS_SHARED_DATA();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(einvoice::test::receivedFolder()))
    if (registrable(e.path().filename().string())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  Variables& v = rt.service<Variables>();
  v.setPublic("MDATA", Value::date(day(2, 10)));
  v.setPublic("MDACCO", Value::date(day(2, 1)));
  std::set<std::string> suppliers;
  int purchases = 0;
  for (const std::string& name : names) {
    putShared(name);
    std::optional<std::string> xml = einvoice::SignedEnvelope::invoiceXml(einvoice::test::received(name));
    ASSERT_TRUE(xml) << name;
    XmlDocument doc;
    std::string problem;
    ASSERT_TRUE(doc.parse(*xml, problem)) << name;
    const std::vector<xml::Node> bodies = invoices::ReceivedInvoice::bodies(doc);
    for (size_t b = 1; b <= bodies.size(); ++b) {
      SCOPED_TRACE(name + " body " + std::to_string(b));
      Candidate c;
      c.fileName = name;
      c.body = b;
      c.bodies = bodies.size();
      acceptMessages(10);
      ASSERT_TRUE(PurchaseImport(rt).fill(inbox, c));
      select("mov");
      ASSERT_TRUE(ok("PREPRIGAV", {rt.service<Variables>().value("NCORPOFEL")}));
      backend->clearScript();
      EXPECT_EQ(rt.service<Variables>().text("CFELXML"), inbox + name);
      const std::string supplier = rt.service<Variables>().text("MCODICE");
      suppliers.insert(supplier);

      const std::vector<VatLine> lines = invoices::EditorState::lines(rt);
      ASSERT_FALSE(lines.empty());
      journal::VatSummary s;
      for (const VatLine& l : lines) s.add(l.taxable, l.vat, masterdata::vatRate(rt, l.vatCode));
      const double sign = invoices::ReceivedInvoice::creditNote(doc, bodies[b - 1]) ? -1 : 1;
      EXPECT_EQ(s.taxableTotal(), Cents::of(sign * summaryTotal(doc, bodies[b - 1], "ImponibileImporto")).count());
      EXPECT_EQ(s.rowVat(), Cents::of(sign * summaryTotal(doc, bodies[b - 1], "Imposta")).count());

      InvoiceHeader h = header('A', "A", "", day(2, 10));
      h.partyCode = supplier;
      h.supplierNumber = trimmed(rt.service<Variables>().text("CNUMFAT")) + "/" + std::to_string(++purchases);
      h.supplierDate = rt.service<Variables>().value("MDDOCUM").asDate();
      acceptMessages(4);
      ASSERT_TRUE(saveNew(h, lines, invoices::EditorState::receivedFile(rt)).ok());
      backend->clearScript();
      EXPECT_NE(einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber), 0u);
      // A file stays in the folder until its last body is registered.
      EXPECT_EQ(fs::exists(inbox + name), b < bodies.size());
    }
    EXPECT_TRUE(fs::exists(inbox + "acquisite/" + name)) << name;
  }
  EXPECT_EQ(purchases, 40);  // 36 bodies of the plain files, two of each signed copy of FPR03
  EXPECT_EQ(suppliers.size(), 4u);  // 02780790107, 05979361218, GB99999999999, 02581610249
  EXPECT_EQ(reviewed(), suppliers);  // each new supplier's card opened on its own code
  EXPECT_EQ(shownInvoices(), 40);
  EXPECT_TRUE(inboxFiles().empty());
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
