// The withholding copies of an invoice's payments kept in step with it.
#include "books/invoices/payment_withholding.h"

#include <set>
#include <string>

#include "books/common/open_item_key.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {

using common::MovField;
using common::RowLetter;

namespace {

// Ordered by reference type + number + date, then kind + code.
constexpr int kPaymentsByReference = 5;  // reference type + number + date + account

// The date + type + number prefix of the date order, which identifies one payment document.
std::string paymentOf(dbf::WorkArea& mov) {
  return mov.value(MovField::kDate).asDate().dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber);
}
std::string paymentReference(dbf::WorkArea& mov) {
  return mov.text(MovField::kRefType) + mov.text(MovField::kRefNumber) + mov.value(MovField::kRefDate).asDate().dtos();
}

// The stored copy with the invoice's withholding values.
common::JournalRecord withInvoiceValues(common::JournalRecord copy, const common::JournalRecord& b) {
  copy.sub = b.sub;
  copy.debit = b.debit;
  copy.credit = b.credit;
  copy.vat = b.vat;
  copy.vatCode = b.vatCode;
  copy.protocol = b.protocol;
  copy.descr = b.descr;
  copy.invoiceNumber = b.invoiceNumber;
  return copy;
}

// The payments (date + type + number) with a row referring to the item.
std::set<std::string> paymentsOf(dbf::WorkArea& mov, const books::OpenItemKey& item) {
  std::set<std::string> payments;
  mov.setOrder(kPaymentsByReference);
  for (mov.seek(Value::text(item.text()), true, false); !mov.eof(); mov.skip(1)) {
    if (paymentReference(mov) + mov.text(MovField::kKind) + mov.text(MovField::kCode) != item.text()) break;
    if (mov.text(MovField::kClass) == "P") payments.insert(paymentOf(mov));
  }
  return payments;
}

}  // namespace

// Does nothing when the header's withholding is "N". The payments are collected before the date
// order is set, since paymentsOf changes the order.
void PaymentWithholding::addUpdates(Runtime& rt, const InvoiceHeader& h, const common::JournalRecord& row,
                                    journal::Posting& posting) {
  if (h.withholding == "N") return;
  books::OpenItemKey item;
  item.type = h.key.type;
  item.number = h.key.number;
  item.date = h.key.date;
  item.kind = h.partyKind;
  item.code = padRight(h.partyCode, 6);
  data::TableVisit mov(rt, "mov");
  if (!mov) return;
  const std::set<std::string> payments = paymentsOf(*mov, item);
  mov->setOrder(journal::Numbering::kByDate);
  for (const std::string& payment : payments) {
    journal::PostedDocument copies;
    // Walks from the payment key with "B" appended and stops at the first row that is not a
    // withholding. Only withholding rows referring to this item are rewritten.
    for (mov->seek(Value::text(payment + "B"), true, false); !mov->eof() && paymentOf(*mov) == payment; mov->skip(1)) {
      if (common::rowLetterAt(*mov) != RowLetter::Withholding) break;
      if (paymentReference(*mov) == item.reference())
        copies.rewritten.emplace_back(mov->recno(), withInvoiceValues(common::journalRecordOf(*mov), row));
    }
    // A payment with no matching copy adds no document to the posting.
    if (!copies.rewritten.empty()) posting.documents.push_back(std::move(copies));
  }
}

}  // namespace kob::invoices
