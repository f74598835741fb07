// A company folder for the invoice tests: the journal's fixture with the
// register of e-invoices, the parties and the invoice functions, automatic
// account 034 set to the company as customer, and helpers that save an
// invoice through the save routine and list the stored rows.
#pragma once

#include <string>
#include <vector>

#include "books/einvoice/einvoice_module.h"
#include "books/fatturapa/fatturapa_module.h"
#include "books/invoices/invoices_module.h"
#include "books/invoices/invoice_read.h"
#include "books/invoices/invoice_save.h"
#include "books/masterdata/masterdata_module.h"
#include "platform/core/text.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::invoices::test {

inline constexpr const char* kSelf = "000900";     // automatic account 034
inline constexpr const char* kCustomer = "000001";
inline constexpr const char* kSupplier = "000002";

class InvoiceTest : public journal::test::JournalTest {
 protected:
  InvoiceTest() {
    masterdata::registerMasterData(rt);
    einvoice::registerEinvoice(rt);
    fatturapa::registerFatturapa(rt);
    registerInvoices(rt);
    setAutoAccount("034", kSelf);
    open();
  }

  void open() { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7*tmov\xA7mov\xA7" "fel")})); }

  void setAutoAccount(const std::string& code, const std::string& account) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea* t = areas().current();
    t->setOrder(1);
    ASSERT_TRUE(t->seek(txt("U" + code), false, false));
    ASSERT_TRUE(t->lockRecord(t->recno(), true));
    t->put(t->fieldPos("FILLER") - 1, txt(account));
    t->commit();
    areas().closeAll();
  }

  static InvoiceHeader header(char cls, const std::string& type, const std::string& number, Date date) {
    InvoiceHeader h;
    h.key = {date, padRight(type, 2), number, cls};
    h.partyKind = cls == 'V' ? "C" : "F";
    h.partyCode = cls == 'V' ? kCustomer : kSupplier;
    h.paymentCode = "001";
    h.dueDate = date.plusDays(30);
    if (cls == 'A') {
      h.supplierNumber = "F/" + number;
      h.supplierDate = date;
    }
    return h;
  }
  static VatLine line(const std::string& account, double taxable, const std::string& code, double vat) {
    VatLine l;
    l.kind = "G";
    l.code = account;
    l.vatCode = code;
    l.taxable = taxable;
    l.vat = vat;
    return l;
  }

  // The header with the next number of its type (also in lastNumber).
  InvoiceHeader numbered(InvoiceHeader h) {
    select("mov");
    h.key.number = call("NEXTMOVPN", {txt(h.key.type), Value::date(h.key.date)}).textCopy();
    lastNumber = h.key.number;
    return h;
  }
  // Saves a new invoice as the screen does; the number of its type is the next one.
  SaveResult saveNew(InvoiceHeader h, const std::vector<VatLine>& lines, const ReceivedFile& file = {}) {
    return InvoiceSave::saveOnScreen(rt, numbered(std::move(h)), lines, file);
  }
  // Saves a stored invoice again with new lines.
  SaveResult saveAgain(const std::string& type, const std::string& number, const std::vector<VatLine>& lines) {
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, padRight(type, 2), number);
    EXPECT_TRUE(inv);
    if (!inv) return {};
    inv->header.total = 0;
    return InvoiceSave::saveOnScreen(rt, inv->header, lines);
  }
  // The document of type + number as stored (any date): its rows as text.
  std::vector<std::string> rowsOf(const std::string& type, const std::string& number) {
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, padRight(type, 2), number);
    if (!inv) return {};
    return stored(padRight(type, 2), number, inv->header.key.date);
  }
  std::string headDescr(const std::string& type, const std::string& number) {
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, padRight(type, 2), number);
    return inv ? inv->header.storedDescr : std::string("?");
  }
  void acceptMessages(int n = 4) {
    for (int i = 0; i < n; ++i) backend->key(key::kEnter);
  }

  std::string lastNumber;
};

}  // namespace kob::invoices::test
