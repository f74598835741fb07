// Open items and what is paid on them, read from the journal.
#include "books/payments/open_items.h"

#include "books/common/journal_row.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::payments {

using common::MovField;
using common::RowLetter;

namespace {

constexpr int kByAccount = 2;    // mov2: account + date + type + number
constexpr int kByReference = 5;  // mov5: reference type + number + date + account

// The filter of `mov` lifted for the life of the scope, the order and the
// record put back at the end.
class Unfiltered {
 public:
  explicit Unfiltered(Runtime& rt) : visit_(rt, "mov") {
    // Lifts the user's filter so that rows it hides still count; the filter is put back only when
    // one was lifted.
    if (visit_) {
      filter_ = visit_->filterText();
      if (!filter_.empty()) visit_->setFilter("");
    }
  }
  ~Unfiltered() {
    if (visit_ && !filter_.empty()) visit_->setFilter(filter_);
  }
  Unfiltered(const Unfiltered&) = delete;
  Unfiltered& operator=(const Unfiltered&) = delete;
  // Null when mov could not be opened.
  dbf::WorkArea* area() const { return visit_ ? &*visit_ : nullptr; }

 private:
  data::TableVisit visit_;
  std::string filter_;
};

bool openingType(const std::string& type) { return type == "BA" || type == "AP"; }

// Whether the row where `mov` stands is an open item of a party of `kind`.
bool isOpenItem(dbf::WorkArea& mov, const std::string& kind, bool anyPlainRow) {
  const common::RowLetter letter = common::rowLetterAt(mov);
  const std::string type = mov.text(MovField::kType);
  const std::string cls = mov.text(MovField::kClass);
  // An open-item row counts only under an opening type, BA or AP. A head row counts by class: "V"
  // for customers, "A" or "S" for other kinds.
  if (letter == RowLetter::OpenItem) return openingType(type);
  if (letter == RowLetter::Head && (kind == "C" ? cls == "V" : (cls == "A" || cls == "S"))) return true;
  // Plain class "P" rows count when they are of no opening or W type and carry an amount on the
  // party's side: debit for customers, credit otherwise. Unless anyPlainRow is set, such a row
  // also needs an empty reference date.
  if (cls != "P" || openingType(type) || type == "W " || type == "WA" || type == "WC") return false;
  if (mov.number(kind == "C" ? MovField::kDebit : MovField::kCredit) == 0) return false;
  return anyPlainRow || mov.value(MovField::kRefDate).asDate().empty();
}

double paidOn(dbf::WorkArea& mov, const books::OpenItemKey& key) {
  const int order = mov.order();
  mov.setOrder(kByReference);
  const std::string text = key.text();
  const std::string own = key.reference();
  double sum = 0;
  // Order 5 with a soft seek starts at the first row at or after the item's key. The walk stops at
  // the first row that pays a different item.
  for (mov.seek(Value::text(text), true, false); !mov.eof(); mov.skip(1)) {
    const common::JournalRecord r = common::journalRecordOf(mov);
    if (books::paidItemOf(r).text() != text) break;
    // The item's own rows and open-item rows are not payments, so they are skipped.
    if (r.letter == RowLetter::OpenItem || books::ownItemOf(r).reference() == own) continue;
    sum += mov.number(MovField::kDebit) + mov.number(MovField::kCredit) + mov.number(MovField::kVat);
  }
  // Only the order is put back; the record position is restored by the caller's Unfiltered.
  mov.setOrder(order);
  return roundHalfAway(sum, 2);
}

}  // namespace

// Rounded to cents, e.g. 100 - 33.333 gives 66.67.
double OpenItem::residual() const { return roundHalfAway(amount - paid, 2); }

books::OpenItemKey OpenItems::keyOfRow(dbf::WorkArea& mov) {
  const common::JournalRecord r = common::journalRecordOf(mov);
  // Opening rows are keyed by the item they carry over; every other row by its own item.
  return openingType(r.type) ? books::paidItemOf(r) : books::ownItemOf(r);
}

double OpenItems::paid(Runtime& rt, const books::OpenItemKey& key) {
  Unfiltered mov(rt);
  return mov.area() ? paidOn(*mov.area(), key) : 0;
}

double OpenItems::paidOfRow(Runtime& rt, dbf::WorkArea& row) {
  const books::OpenItemKey key = keyOfRow(row);
  return paid(rt, key);
}

std::vector<OpenItem> OpenItems::ofParty(Runtime& rt, const std::string& kind, const std::string& code, Date upTo,
                                         bool anyPlainRow) {
  std::vector<OpenItem> out;
  Unfiltered guard(rt);
  dbf::WorkArea* mov = guard.area();
  if (!mov) return out;
  // The party key is the kind plus the code padded to 6, e.g. ("C", "12") gives "C12    ".
  const std::string party = padRight(kind, 1) + padRight(code, 6);
  mov->setOrder(kByAccount);
  std::vector<OpenItem> found;
  for (mov->seek(Value::text(party), true, false); !mov->eof(); mov->skip(1)) {
    if (mov->text(MovField::kKind) + mov->text(MovField::kCode) != party) break;
    const Date d = mov->value(MovField::kDate).asDate();
    // Within an account the rows run by date, so the first row after upTo ends the walk; an empty
    // upTo sets no limit.
    if (!upTo.empty() && d > upTo) break;
    if (!isOpenItem(*mov, kind, anyPlainRow)) continue;
    OpenItem item;
    item.key = keyOfRow(*mov);
    item.record = mov->recno();
    item.date = d;
    item.type = mov->text(MovField::kType);
    item.number = mov->text(MovField::kNumber);
    item.vatCode = mov->text(MovField::kVatCode);
    item.amount = roundHalfAway(mov->number(MovField::kDebit) + mov->number(MovField::kCredit), 2);
    found.push_back(item);
  }
  // Payments are summed only after the walk, because paidOn changes mov's order and position,
  // which would break the walk by account.
  for (OpenItem& item : found) {
    item.paid = paidOn(*mov, item.key);
    out.push_back(item);
  }
  return out;
}

std::vector<OpenItem> OpenItems::unpaid(Runtime& rt, const std::string& kind, const std::string& code) {
  std::vector<OpenItem> out;
  for (const OpenItem& item : ofParty(rt, kind, code))
    if (item.residual() != 0) out.push_back(item);
  return out;
}

double OpenItems::balance(Runtime& rt, const std::string& kind, const std::string& code, Date upTo) {
  double sum = 0;
  // Counts every plain row on the party's side, referenced or not, and adds up their residuals.
  for (const OpenItem& item : ofParty(rt, kind, code, upTo, true)) sum += item.residual();
  return roundHalfAway(sum, 2);
}

}  // namespace kob::payments
