// Sales and purchase invoices typed in "Prima Nota" through the real form
// engine: the document form, the header form, the VAT grid and the save;
// reopened and saved again; the checker of the books after each.
#include <gtest/gtest.h>

#include "tests/books/invoices/invoice_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/form_engine_catalog.h"

namespace kob::invoices::test {
namespace {

class InvoiceScreens : public InvoiceTest {
 protected:
  void SetUp() override {
    for (const char* f : {"ricmov", "ricmove", "ricmoaq", "rigmove"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(false));
    areas().closeAll();
    writeMasters();
  }
  void writeMasters() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    dbf::WorkArea* p = areas().current();
    for (auto [code, name] : {std::pair{"800101", "RICAVI VENDITE"}, {"600101", "ACQUISTI MERCI"}}) {
      p->append(false);
      p->put(p->fieldPos("CODICE") - 1, txt(code));
      p->put(p->fieldPos("DENOMI") - 1, txt(name));
      p->put(p->fieldPos("TIPO") - 1, txt("4"));
    }
    p->commit();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* a = areas().current();
    for (auto [kind, code, name] : {std::tuple{"C", kCustomer, "CLIENTE PROVA SRL"}, {"F", kSupplier, "FORNITORE PROVA SPA"}}) {
      a->append(false);
      a->put(a->fieldPos("TIPO") - 1, txt(kind));
      a->put(a->fieldPos("CODICE") - 1, txt(code));
      a->put(a->fieldPos("RAGSOC") - 1, txt(name));
    }
    a->commit();
    areas().closeAll();
  }
  void openDocument(const std::string& type, const std::string& number, const std::string& date) {
    backend->text(type);
    backend->key(key::kEnter);
    if (!number.empty()) backend->text(number);
    backend->key(key::kEnter);
    backend->text(date);
    backend->key(key::kF10);
  }
  // One VAT row: account, VAT code, taxable; the VAT as computed.
  void vatRow(const std::string& account, const std::string& code, const std::string& taxable) {
    backend->text("G");
    backend->text(account);
    backend->text(code);
    backend->key(key::kEnter);
    backend->text(taxable);
    backend->key(key::kEnter);
    backend->key(key::kEnter);
  }
  void run() {
    try {
      call("PRG11");
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
  }
  std::string headDescrStored(const std::string& type, const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    std::string d = headDescr(type, number);
    areas().closeAll();
    return d;
  }
  std::vector<std::string> saved(const std::string& type, const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    auto out = rowsOf(type, number);
    areas().closeAll();
    return out;
  }
};

TEST_F(InvoiceScreens, SaleOfTwoRatesTypedSavedReopenedAndSavedAgain) {
  openDocument("V", "", "10032026");
  backend->text(kCustomer);  // six characters fill the field and move on
  backend->text("VENDITA MERCI");
  backend->key(key::kF10);  // header accepted: the VAT grid
  vatRow("800101", "22", "1000");
  vatRow("800101", "10", "500");
  backend->key(key::kF10);  // grid accepted: saved
  backend->key(key::kEsc);
  run();
  const std::vector<std::string> rows{"A C 000001 1770.00 0.00", "J G 800101 0.00 1000.00", "J G 800101 0.00 500.00",
                                      "R G 360101 0.00 270.00"};
  EXPECT_EQ(saved("V", "000001"), rows);
  EXPECT_TRUE(sawText("CLIENTE PROVA SRL"));
  EXPECT_EQ(headDescrStored("V", "000001").substr(0, 13), "VENDITA MERCI");
  expectSoundBooks();

  backend->clearScript();
  openDocument("V", "1", "10032026");
  backend->key(key::kF10);  // header as stored
  backend->key(key::kF10);  // grid as stored
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(saved("V", "000001"), rows);
  EXPECT_TRUE(sawText("1.500,00"));
  expectSoundBooks();
}

TEST_F(InvoiceScreens, GridRefusesVatOffByTwoCents) {
  openDocument("V", "", "11032026");
  backend->text(kCustomer);
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->text("G");
  backend->text("800101");
  backend->text("22");
  backend->key(key::kEnter);
  backend->text("100");
  backend->key(key::kEnter);
  backend->text("22.02");
  backend->key(key::kEnter);
  backend->key(key::kF10);    // refused
  backend->key(key::kEnter);  // the message
  backend->keys({key::kEsc, key::kEsc});  // leave the grid without saving
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Occorre variare di -0.02 euro"));
  EXPECT_TRUE(saved("V", "000001").empty());
}

}  // namespace
}  // namespace kob::invoices::test
