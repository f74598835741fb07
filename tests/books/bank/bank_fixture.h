// The bank module's tests: the journal's company folder with the bank
// module registered, the due dates of payment codes standing in for the
// warehouse module's (one date 30 days on; payment code "014" three dates
// a month apart), customers and whole sales invoices.
#pragma once

#include <string>

#include "books/bank/bank_module.h"
#include "books/common/pending_rows.h"
#include "books/invoices/invoice_save.h"
#include "books/journal/document_types.h"
#include "books/warehouse/warehouse_save.h"
#include "vorlan/data/document_writer.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::bank::test {

class BankTest : public journal::test::JournalTest {
 protected:
  static constexpr const char* kIban1 = "IT60X0542811101000000123456";
  // The company's own account: bank 03069, branch 09606, an account number
  // ending as the statements' workbooks say (789012).
  static constexpr const char* kIbanOwn = "IT50M0306909606100000789012";

  BankTest() {
    registerBank(rt);
    rt.functions().add("GETSCADPAG", [](Runtime&, Args& a) {
      const int n = trimmed(a[0].asText()) == "014" ? 3 : 1;
      std::vector<Value> dates;
      for (int i = 1; i <= n; ++i) dates.push_back(Value::date(a[1].asDate().plusDays(30 * i)));
      return Value::array(dates);
    });
  }

  // The company bank account `code` (kind "N") with its IBAN; the code
  // table is open.
  void companyBank(const char* code, const std::string& iban) {
    ASSERT_NE(appendAsIs("tabe", {{"TIPO", txt("N")}, {"CODICE", txt(code)}, {"DESCR", txt(iban)},
                                  {"FILLER", txt("P 180101")}}),
              0u);
  }
  // A company setting's field (code table, kind "A"); the code table is open.
  void setting(const char* key, const char* field, const std::string& value) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt(key), false, false) && t.found()) << key;
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos(field) - 1, txt(value));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }
  void customer(const char* code, const std::string& name, const std::string& iban) {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("C")},
                                 {"CODICE", txt(code)},
                                 {"RAGSOC", txt(name)},
                                 {"AGGANC", txt("140101")},
                                 {"PARIVA", txt("09876543210")},
                                 {"INDIRI", txt("VIA VERDI 2")},
                                 {"CAP", txt("20100")},
                                 {"CITTA", txt("MILANO")},
                                 {"PROV", txt("MI")},
                                 {"IBAN", txt(iban)}}),
              0u);
  }
  // A whole sales invoice of 31 January saved as the invoice screen saves
  // it (the tables it needs opened): its rows of `mag` (head, one row on the revenue account, VAT) with
  // its journal document, `amount` the total with 22% VAT; then the
  // bank-receipt state `state` on its head row, whose record is returned.
  uint32_t invoice(const char* number, const char* code, double amount, const char* payment = "010",
                   const char* state = "") {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7mag")}));
    const Date date = day(1, 31);
    const Cents total = Cents::of(amount), taxable = Cents::of(amount / 1.22), vat = total - taxable;
    warehouse::WarehouseWrite w;
    w.key = {date, "V ", number, 'V'};
    w.head.party = code;
    w.head.payment = payment;
    w.head.dueDate = date.plusDays(30);
    warehouse::MagEditRow row;
    row.kind = "G";
    row.code = "800101";
    row.amount = taxable.amount();
    row.vatCode = " 22";
    row.vat = vat.amount();
    w.rows = {row};
    w.vatAccount = journal::DocumentTypes::autoAccount(rt, "005", false);
    common::PendingRows& pending = rt.service<common::PendingRows>();
    pending.key = w.key.text();
    warehouse::WarehouseSave::addChanges(rt, w, pending.rows);
    pending.checks.push_back(warehouse::WarehouseSave::check(w));
    invoices::InvoiceHeader h;
    h.key = w.key;
    h.partyKind = "C";
    h.partyCode = code;
    h.paymentCode = payment;
    h.dueDate = w.head.dueDate;
    const invoices::SaveResult saved =
        invoices::InvoiceSave::save(rt, h, {{"G", "800101", "", "", " 22", "", taxable.amount(), vat.amount()}});
    pending.clear();
    EXPECT_TRUE(saved.ok()) << number << ": " << saved.message;
    dbf::WorkArea& m = area("mag");
    m.setOrder(1);
    EXPECT_TRUE(m.seek(txt(w.key.text() + "A"), false, false) && m.found()) << number;
    const uint32_t head = m.recno();
    if (*state) {
      data::Document mark;
      mark.replace("mag", head, {{"EMIRIB", txt(state)}});
      EXPECT_TRUE(data::DocumentWriter(rt).write(mark).ok());
    }
    return head;
  }
  std::string state(uint32_t record) {
    dbf::WorkArea& m = area("mag");
    m.goTo(record);
    return trimmed(m.text("EMIRIB"));
  }
  std::string readFile(const std::string& path) {
    std::error_code ec;
    return files::FileSystem().readAll(path, ec).value_or("");
  }
};

}  // namespace kob::bank::test
