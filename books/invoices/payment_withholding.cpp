// The withholding copies of an invoice's payments kept in step with it.
#include "books/invoices/payment_withholding.h"

#include <algorithm>
#include <set>
#include <string>

#include "books/common/journal_row.h"
#include "books/common/open_item_key.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {

using common::MovField;
using common::RowLetter;

namespace {

constexpr int kPaymentsByReference = 5;  // reference type + number + date + account
constexpr const char* kWithholdingFields[] = {"SCONTO", "DARE", "AVERE", "IVA", "ALIQUO", "CODDEL", "DESCR", "NUMFAT"};

std::string paymentOf(dbf::WorkArea& mov) {
  return mov.value(MovField::kDate).asDate().dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber);
}
std::string paymentReference(dbf::WorkArea& mov) {
  return mov.text(MovField::kRefType) + mov.text(MovField::kRefNumber) + mov.value(MovField::kRefDate).asDate().dtos();
}

data::FieldValues withholdingValues(const data::FieldValues& row) {
  data::FieldValues out;
  for (const auto& [name, value] : row)
    if (std::find(std::begin(kWithholdingFields), std::end(kWithholdingFields), name) != std::end(kWithholdingFields))
      out.emplace_back(name, value);
  return out;
}

}  // namespace

void PaymentWithholding::addUpdates(Runtime& rt, const InvoiceHeader& h, const data::FieldValues& row,
                                    data::Document& doc) {
  if (h.withholding == "N") return;
  books::OpenItemKey item;
  item.type = h.key.type;
  item.number = h.key.number;
  item.date = h.key.date;
  item.kind = h.partyKind;
  item.code = padRight(h.partyCode, 6);
  data::TableVisit mov(rt, "mov");
  if (!mov) return;
  std::set<std::string> payments;
  mov->setOrder(kPaymentsByReference);
  for (mov->seek(Value::text(item.text()), true, false); !mov->eof(); mov->skip(1)) {
    if (paymentReference(*mov) + mov->text(MovField::kKind) + mov->text(MovField::kCode) != item.text()) break;
    if (mov->text(MovField::kClass) == "P") payments.insert(paymentOf(*mov));
  }
  const data::FieldValues values = withholdingValues(row);
  mov->setOrder(journal::Numbering::kByDate);
  for (const std::string& payment : payments)
    for (mov->seek(Value::text(payment + "B"), true, false); !mov->eof() && paymentOf(*mov) == payment; mov->skip(1)) {
      if (common::rowLetterAt(*mov) != RowLetter::Withholding) break;
      if (paymentReference(*mov) == item.reference()) doc.replace("mov", mov->recno(), values);
    }
}

}  // namespace kob::invoices
