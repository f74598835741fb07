// LinkedDocuments: the documents an invoice generates and keeps in step with
// it, tied to it by the no-break space (character 160) in their head
// descriptions:
//   reverse charge (purchase)  "VR" (class V): the company itself as customer
//     (automatic account 034) with the reverse-charge taxable + VAT, one "J"
//     row per reverse-charge row on account 035, an "R" row with that VAT on
//     account 005; and "P ": 034 credited with the same total, 035 debited
//     with the taxable, the supplier debited with the VAT and referring to
//     the purchase (so the purchase shows settled by its VAT).
//   split payment (sale)  "P ": the customer credited with the VAT of the
//     split-payment rows (on an invoice that also has ordinary rows, only
//     theirs), referring to the invoice, and account 005 debited.
// A stored linked document is found by its number and removed only when its
// head description names this document (type + number).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "books/invoices/invoice_model.h"
#include "books/invoices/invoice_rows.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

struct StoredDocument {
  journal::DocumentKey key;
  std::string headDescr;
  std::vector<uint32_t> records;  // every live row
};

struct GeneratedDocument {
  journal::DocumentKey key;
  std::vector<common::JournalRecord> rows;
};

class LinkedDocuments {
 public:
  // The stored document of type + number (any date), with all its rows.
  static std::optional<StoredDocument> find(Runtime& rt, const std::string& type, const std::string& number);
  // The first row of a document of class P that refers to type + number
  // (order 5) and whose description satisfies `accept`: that document.
  static std::optional<StoredDocument> referring(Runtime& rt, const std::string& type, const std::string& number,
                                                 const std::string& descrMustContain);

  static std::string reverseChargeSourceText(const InvoiceHeader& h);  // in the VR head
  static std::string reverseChargeText(const std::string& vrNumber);    // in the P head and the purchase
  static std::string splitPaymentText(const InvoiceHeader& h);
  // The VR number named by a purchase's head description; "" when none.
  static std::string vrNumberOf(const std::string& purchaseDescr);

  static GeneratedDocument reverseChargeVr(const InvoiceHeader& h, const InvoiceRowSet& s, const std::string& vr,
                                           const std::string& account034, const std::string& account035,
                                           const std::string& account005);
  static GeneratedDocument reverseChargeP(const InvoiceHeader& h, const InvoiceRowSet& s, const std::string& vr,
                                          const std::string& p, const std::string& account034,
                                          const std::string& account035);
  static GeneratedDocument splitPaymentP(const InvoiceHeader& h, const InvoiceRowSet& s, const std::string& p,
                                         const std::string& account005);
};

}  // namespace kob::invoices
