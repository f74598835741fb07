// The invoice screens run through the real form engine over a company
// folder: the program's own forms (document form, header forms, VAT grid,
// header re-edit forms), a revenue and a purchases account, a customer and
// a supplier; helpers that type a document's key and a VAT row, run the
// document form and read what was stored.
#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/books/invoices/invoice_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::invoices::test {

class InvoiceScreens : public InvoiceTest {
 protected:
  void SetUp() override {
    for (const char* f : {"ricmov", "ricmove", "ricmoaq", "rigmove", "bismove", "bismoaq"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(false));
    areas().closeAll();
    writeMasters();
  }
  // What the automatic payment needs: its forms and a bank account.
  void preparePayments() {
    for (const char* f : {"rigmov", "ccaupn", "getcprt"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    addAccounts({{"160201", "BANCA", "1"}});
  }
  void writeMasters() {
    addAccounts({{"800101", "RICAVI VENDITE", "4"}, {"600101", "ACQUISTI MERCI", "4"}, {"120101", "CLIENTI", "4"},
                 {"320101", "FORNITORI", "4"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* a = areas().current();
    // Each party with its link account, as its form requires.
    for (auto [kind, code, name, account] : {std::tuple{"C", kCustomer, "CLIENTE PROVA SRL", "120101"},
                                             {"F", kSupplier, "FORNITORE PROVA SPA", "320101"}}) {
      a->append(false);
      a->put(a->fieldPos("TIPO") - 1, txt(kind));
      a->put(a->fieldPos("CODICE") - 1, txt(code));
      a->put(a->fieldPos("RAGSOC") - 1, txt(name));
      a->put(a->fieldPos("AGGANC") - 1, txt(account));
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
  // F10 on a sale's header, and the message that the due dates of the
  // payment code are not computed yet (said once per invoice): the VAT grid.
  void acceptSaleHeader() {
    backend->key(key::kF10);
    backend->key(key::kEnter);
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

}  // namespace kob::invoices::test
