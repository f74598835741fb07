// A company folder for the tests of open items and payments: the invoice
// fixture with the withholding and payments functions registered, and
// helpers that save an invoice with a withholding row, a payment of an
// item and a document written as the year-end opening writes it.
#pragma once

#include <string>
#include <vector>

#include "books/payments/open_items.h"
#include "books/payments/payments_module.h"
#include "books/withholding/withholding_module.h"
#include "books/withholding/withholding_row.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"

namespace kob::payments::test {

using books::OpenItemKey;
using invoices::test::kCustomer;
using invoices::test::kSupplier;
using withholding::WithholdingValues;

class PaymentsTest : public invoices::test::InvoiceTest {
 protected:
  PaymentsTest() {
    withholding::registerWithholding(rt);
    registerPayments(rt);
  }

  // The fee of a professional: 1,000.00 + contribution 40.00 at 22 %,
  // withholding 20 % (208.00), other contributions withheld `other`.
  static WithholdingValues professional(double other = 0) {
    WithholdingValues v;
    v.fee = 1000;
    v.contribution = 40;
    v.vatRate = 22;
    v.vat = 228.80;
    v.rate = 20;
    v.withheld = 208.00;
    v.otherWithheld = other;
    return v;
  }
  // Saves an invoice of the fee with its withholding row; its number.
  std::string saveWithWithholding(char cls, Date date, const WithholdingValues& v) {
    invoices::InvoiceHeader h = header(cls, cls == 'V' ? "V" : "A", "", date);
    h.withholding = v.kind;
    h.withholdingRow.push_back(withholding::WithholdingRow::journalRow(v));
    const std::string account = cls == 'V' ? "800101" : "600101";
    EXPECT_TRUE(saveNew(h, {line(account, v.fee + v.contribution, " 22", v.vat)}).ok());
    return lastNumber;
  }

  static OpenItemKey item(const std::string& type, const std::string& number, Date date, const std::string& kind,
                          const std::string& code) {
    return OpenItemKey::parse(padRight(type, 2) + number + date.dtos() + kind + code);
  }
  double paid(const OpenItemKey& key) { return call("GETPAGAUT", {txt(key.text())}).asNumber(); }

  // A plain payment "P " of `amount` of the item, party side "A" for a
  // customer, "D" for a supplier; its number.
  std::string pay(const OpenItemKey& key, double amount, Date date) {
    select("mov");
    const std::string number = call("NEXTMOVPN", {txt("P "), Value::date(date)}).textCopy();
    newDocument("P ", number, date);
    dbf::WorkArea& t = area("tmov");
    t.zap();
    journal::EditRow party;
    party.kind = key.kind;
    party.code = key.code;
    party.side = key.kind == "C" ? "A" : "D";
    party.amount = amount;
    party.refDate = key.date;
    party.refType = key.type;
    party.refNumber = key.number;
    party.descr = key.description();
    journal::EditRow cash;
    cash.kind = "G";
    cash.code = "160201";
    cash.side = key.kind == "C" ? "D" : "A";
    cash.amount = amount;
    journal::appendEditRow(t, party);
    journal::appendEditRow(t, cash);
    t.commit();
    select("mov");
    EXPECT_TRUE(ok("MEMMOVPN"));
    return number;
  }

  // The rows of the edit copy as "kind code side amount".
  std::vector<std::string> editRows() {
    std::vector<std::string> out;
    for (const journal::EditRow& r : journal::readEditRows(area("tmov")))
      out.push_back(r.kind + " " + std::string(trimRight(r.code)) + " " + r.side + " " + money(r.amount));
    return out;
  }
  // Saves the edit copy as the document of the editor's variables (the
  // save copies the attached withholdings onto it).
  void saveEdit() {
    select("mov");
    ASSERT_TRUE(ok("MEMMOVPN"));
  }

  // A plain document saved through the journal's save.
  std::string savePlain(const std::string& type, Date date, const std::vector<journal::test::Row>& rows) {
    return journal::test::JournalTest::saveNew(type, date, rows);
  }

  // A new payment "P " of that date in the editor's variables, the edit
  // copy empty; its number.
  std::string startPayment(Date date) {
    select("mov");
    const std::string number = call("NEXTMOVPN", {txt("P "), Value::date(date)}).textCopy();
    newDocument("P ", number, date);
    rt.service<Variables>().setPublic("ARITEN", Value::array(std::vector<Value>{}));
    area("tmov").zap();
    return number;
  }
  // Stands `mov` on the head row of a document.
  void onHead(const std::string& type, const std::string& number, Date date) {
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    ASSERT_TRUE(m.seek(txt(date.dtos() + padRight(type, 2) + number + "A"), false, false) && m.found());
  }

  // Appends rows to `mov` as one write, as the year-end opening does.
  void writeRows(const std::vector<data::FieldValues>& rows) {
    data::Document doc;
    for (const data::FieldValues& r : rows) doc.append("mov", r);
    ASSERT_TRUE(data::DocumentWriter(rt).write(doc).ok());
  }
};

}  // namespace kob::payments::test
