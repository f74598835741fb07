// An invoice whose VAT-analysis row carries an analytic code and a
// protocol raises that code's last protocol number in the code table and
// becomes the last code used, as a plain document does; a lower protocol
// leaves the counter alone. The checker of the books after each save.
#include <gtest/gtest.h>

#include "tests/books/invoices/invoice_fixture.h"
#include "platform/core/text.h"

namespace kob::invoices::test {
namespace {

class InvoiceAnalyticProtocol : public InvoiceTest {
 protected:
  InvoiceAnalyticProtocol() {
    appendAsIs("pdc", {{"CODICE", txt("600201")}, {"DENOMI", txt("COSTI CANTIERE")}, {"TIPO", txt("3")},
                       {"SCONTO", txt("T")}});
    appendAsIs("tabe", {{"TIPO", txt("L")}, {"CODICE", txt("007")}, {"DESCR", txt("CANTIERE NORD")},
                        {"FILLER", txt("S0005")}});
    rt.service<Variables>().setPublic("LASTSCONTO", txt(""));
  }
  std::string filler() {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    EXPECT_TRUE(t.seek(txt("L007"), false, false) && t.found());
    return std::string(trimRight(t.text("FILLER")));
  }
  VatLine analyticLine(const std::string& protocol) {
    VatLine l = line("600201", 100.00, " 22", 22.00);
    l.sub = "007";
    l.protocol = protocol;
    return l;
  }
};

TEST_F(InvoiceAnalyticProtocol, PurchaseRaisesTheCodesProtocol) {
  InvoiceHeader h = header('A', "A", "", day(4, 10));
  h.supplierNumber = "AN/1";
  ASSERT_TRUE(saveNew(h, {analyticLine("0012")}).ok());
  EXPECT_EQ(filler(), "S0012");
  EXPECT_EQ(rt.service<Variables>().text("LASTSCONTO"), "007");
  expectSoundBooks();

  h.supplierNumber = "AN/2";
  ASSERT_TRUE(saveNew(h, {analyticLine("0009")}).ok());
  EXPECT_EQ(filler(), "S0012") << "a lower protocol leaves the counter";
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
