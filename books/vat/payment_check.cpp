// Whether an item was collected or paid in a period.
#include "books/vat/payment_check.h"

#include <algorithm>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/open_item_key.h"
#include "platform/core/text.h"

namespace kob::vat {

using common::MovField;
using common::RowLetter;

namespace {

// The journal order whose key is the paid item.
constexpr int kPaymentOrder = 5;

struct Payment {
  Date date;
  std::string type, number;
  uint32_t recno = 0;
};

// The payments of the item `key` (order 5), by date and then as entered;
// memo rows left out when asked.
std::vector<Payment> paymentsOf(dbf::WorkArea& mov, const std::string& key, bool skipMemo) {
  std::vector<Payment> out;
  mov.setOrder(kPaymentOrder);
  // A failed seek means the item has no payments.
  if (!mov.seek(Value::text(key), true, false)) return out;
  for (; !mov.eof(); mov.skip(1)) {
    const std::string k = books::paidItemOf(common::journalRecordOf(mov)).text();
    // The walk stops at the first row whose paid item does not begin with `key`.
    if (k.compare(0, key.size(), key) != 0) break;
    if (skipMemo && common::rowLetterAt(mov) == RowLetter::OpenItem) continue;
    out.push_back({mov.date(MovField::kDate), mov.text(MovField::kType), mov.text(MovField::kNumber), mov.recno()});
  }
  // The sort is by date alone, because index order need not follow payment dates.
  std::stable_sort(out.begin(), out.end(), [](const Payment& a, const Payment& b) { return a.date < b.date; });
  return out;
}

std::string descriptorOf(Date invoiceDate, const std::string& type, const std::string& number, const Payment& p) {
  // The widths are 8 + 2 + 6 + 8 + 2 + 6 = 32 characters.
  return invoiceDate.dtos() + padRight(type, 2) + padRight(number, 6) + p.date.dtos() + padRight(p.type, 2) +
         padRight(p.number, 6);
}

PaymentAnswer invoiceRow(dbf::WorkArea& mov, Date first, Date last) {
  const common::RowLetter letter = common::rowLetterAt(mov);
  const std::string type = padRight(mov.text(MovField::kType), 2), number = padRight(mov.text(MovField::kNumber), 6);
  const Date date = mov.date(MovField::kDate);
  // A head row names the party by kind (1) and code (6). A VAT row takes the first 7 characters of
  // DESCR, padded.
  const std::string party = letter == RowLetter::Head
                                ? padRight(mov.text(MovField::kKind), 1) + padRight(mov.text(MovField::kCode), 6)
                                : padRight(mov.text(MovField::kDescr), 7).substr(0, 7);
  PaymentAnswer answer;
  // Payments dated 10 January and 20 February, with a February period, answer false: the first
  // predates the period even though a later one falls in it. Otherwise the last payment inside the
  // period supplies the descriptor.
  for (const Payment& p : paymentsOf(mov, type + number + date.dtos() + party, false)) {
    if (p.date < first) return {false, ""};
    if (p.date > last) break;
    answer = {true, descriptorOf(date, type, number, p)};
  }
  return answer;
}

MemoReference referenceOf(dbf::WorkArea& mov) {
  // Padding to 40 keeps every substr below in range for a short description.
  const std::string descr = padRight(mov.text(MovField::kDescr), 40);
  MemoReference r;
  r.type = descr.substr(5, 2);
  r.number = descr.substr(7, 6);
  const std::string d = descr.substr(18, 10);
  // Characters 19-28 as dd/mm/yyyy are parsed day, month and year. Non-digits read as 0 through
  // atoi.
  r.date = Date::fromYmd(std::atoi(d.substr(6, 4).c_str()), std::atoi(d.substr(3, 2).c_str()), std::atoi(d.substr(0, 2).c_str()));
  r.item = r.type + r.number + r.date.dtos() + padRight(mov.text(MovField::kKind), 1) +
           padRight(mov.text(MovField::kCode), 6);
  return r;
}

PaymentAnswer memoRow(dbf::WorkArea& mov, Date first, Date last, bool previousCash, bool previousPaid) {
  const MemoReference ref = referenceOf(mov);
  const std::string& type = ref.type;
  const std::string& number = ref.number;
  const Date invoiceDate = ref.date;
  const std::vector<Payment> payments = paymentsOf(mov, ref.item, true);
  if (!previousCash) {
    // Without a cash-basis previous year, only the earliest payment counts, memo rows excluded.
    if (payments.empty() || payments.front().date < first || payments.front().date > last) return {false, ""};
    return {true, descriptorOf(invoiceDate, type, number, payments.front())};
  }
  const Payment own{mov.date(MovField::kDate), mov.text(MovField::kType), mov.text(MovField::kNumber), mov.recno()};
  // The descriptor of an answer on the cash-basis path is built from the memo row itself for both
  // the invoice and the payment parts.
  const std::string self = descriptorOf(own.date, own.type, own.number, own);
  // A "BA" type, an invoice already paid in the previous year, or a missing invoice date always
  // answers false.
  if (type == "BA" || previousPaid || invoiceDate.empty()) return {false, ""};
  // An invoice of 10 March 2023 reaches 365 days on 9 March 2024, 2024 being a leap year.
  const Date yearLater = invoiceDate.plusDays(365);
  if (yearLater < first) return {false, ""};
  bool in = false;
  // With no payment, or a first payment after the period, the row counts when the 365 days end by
  // `last`. A first payment before the period excludes it, and one inside the period includes it.
  if (payments.empty()) in = yearLater <= last;
  else if (payments.front().date < first) in = false;
  else if (payments.front().date > last) in = yearLater <= last;
  else in = true;
  return {in, in ? self : ""};
}

}  // namespace

MemoReference PaymentCheck::memoReference(dbf::WorkArea& mov) { return referenceOf(mov); }

bool PaymentCheck::hasPayment(dbf::WorkArea& journal, const std::string& item) {
  // paymentsOf changes the order and moves the record, so both are saved here and put back.
  const int order = journal.order();
  const uint32_t recno = journal.recno();
  const bool paid = !paymentsOf(journal, item, true).empty();
  journal.setOrder(order);
  (void)journal.goTo(recno);
  return paid;
}

PaymentAnswer PaymentCheck::check(dbf::WorkArea& mov, Date first, Date last, bool previousCash, bool previousPaid) {
  const int order = mov.order();
  const uint32_t recno = mov.recno();
  const common::RowLetter letter = common::rowLetterAt(mov);
  PaymentAnswer answer;
  // Head and VAT rows are checked as invoices and opening memo rows as memos. Any other row keeps
  // the default answer, false with no descriptor.
  if (letter == RowLetter::Head || common::isVatRow(letter))
    answer = invoiceRow(mov, first, last);
  else if (letter == RowLetter::OpenItem)
    answer = memoRow(mov, first, last, previousCash, previousPaid);
  mov.setOrder(order);
  (void)mov.goTo(recno);
  return answer;
}

}  // namespace kob::vat
