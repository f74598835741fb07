// OpenItemKey: the key of an open item of a customer or supplier, as
// payments carry it in their reference fields: reference type (2) + number
// (6) + date (8, year-month-day) + party kind (1) + party code (6), the
// key of the journal's order by reference (mov5). For an invoice it is its
// own type, number and date; for an open-item row L of an opening balance
// the invoice the item came from.
//
//   if (books::paidItemOf(journalRecordOf(mov)).text() == item.text()) ...  // a payment of the item
#pragma once

#include <string>

#include "books/common/journal_row.h"
#include "platform/core/date.h"
#include "platform/core/text.h"

namespace kob::books {

struct OpenItemKey {
  std::string type;    // 2 characters
  std::string number;  // 6 characters
  Date date;
  std::string kind;    // "C" or "F"
  std::string code;    // 6 characters

  // type + number + date: the reference of the payment rows (16 characters).
  std::string reference() const { return padRight(type, 2) + padRight(number, 6) + date.dtos(); }
  std::string text() const { return reference() + padRight(kind, 1) + padRight(code, 6); }
  // "Rif. " + type + number + " del " + date.
  std::string description() const {
    return "Rif. " + padRight(type, 2) + padRight(number, 6) + " del " + (date.empty() ? "  /  /    " : date.format("dd/mm/yyyy"));
  }
  static OpenItemKey parse(const std::string& text) {
    OpenItemKey k;
    const std::string t = padRight(text, 23);
    k.type = t.substr(0, 2);
    k.number = t.substr(2, 6);
    k.date = Date::fromDtos(t.substr(8, 8));
    k.kind = t.substr(16, 1);
    k.code = t.substr(17, 6);
    return k;
  }
};

// The open item a journal row settles: the invoice its reference fields
// (DDOCUM, CDOCUM, NDOCUM) name, of the row's own customer or supplier.
inline OpenItemKey paidItemOf(const common::JournalRecord& r) {
  return OpenItemKey::parse(OpenItemKey{r.refType, r.refNumber, r.refDate, common::fieldText(r.kind), r.code}.text());
}

// The open item of a journal row's own document, of the row's party.
inline OpenItemKey ownItemOf(const common::JournalRecord& r) {
  return OpenItemKey::parse(OpenItemKey{r.type, r.number, r.date, common::fieldText(r.kind), r.code}.text());
}

// The open item a journal row stands for: its own document, or for an open
// item L of an opening balance the invoice it came from.
inline OpenItemKey itemOf(const common::JournalRecord& r) {
  return r.letter == common::RowLetter::OpenItem ? paidItemOf(r) : ownItemOf(r);
}

}  // namespace kob::books
