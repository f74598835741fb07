// The statement of account: items, their payments, the work table.
#include "books/ledgers/statement.h"

#include "books/common/journal_row.h"
#include "books/common/open_item_key.h"
#include "books/ledgers/row_fields.h"
#include "books/payments/payments_names.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/wait_window.h"

namespace kob::ledgers {

using common::JournalRecord;
using common::MovField;
using common::RowLetter;

namespace {

// The index numbers of the journal's orders; each seek below builds its key in the layout written
// beside the order it uses.
constexpr int kOrderByParty = 2;      // mov2: contip+codice+dtos(data)+caus+ndoc
constexpr int kOrderByHead = 3;       // mov3: caus+ndoc+dtos(data), head rows
constexpr int kOrderByReference = 5;  // mov5: cdocum+ndocum+dtos(ddocum)+contip+codice

// Fields are copied by position, so `from` and `to` must share the journal's field layout; when
// the append fails nothing is written and false comes back.
bool copyRow(dbf::WorkArea& from, dbf::WorkArea& to) {
  if (!to.append(false)) return false;
  for (int f = 0; f < from.fieldCount(); ++f) to.put(f, from.get(f));
  return true;
}

bool isOneOf(const std::string& s, std::initializer_list<const char*> list) {
  for (const char* item : list)
    if (s == item) return true;
  return false;
}

// A plain journal row that opens an item: no referenced date, on the side
// of the party's debt (debit for a customer, credit otherwise).
bool plainItem(const JournalRecord& row, const std::string& kind) {
  // Only class P rows can be plain items, and the payment and withholding types listed here never
  // are.
  if (row.cls != 'P' || isOneOf(row.type, {"BA", "BC", "W ", "WA", "WC"})) return false;
  if (!row.refDate.empty()) return false;
  // The party's debt side is debit for kind "C" and credit for any other kind ("G", "F"); a zero
  // amount on that side opens nothing.
  return (kind == "C" ? row.debit : row.credit).count() != 0;
}

// Whether what is paid on the item of the row of `mos` falls short of or
// exceeds its amount (GETPAGAUT); unknown (the payments are not
// registered): treated as open.
bool stillOpen(Runtime& rt, dbf::WorkArea& mos) {
  // GETPAGAUT is asked with the row's item key; a missing function or a non-numeric answer keeps
  // the item open.
  std::optional<Value> paid = callIfRegistered(rt, payments::names::kGetPagAut, {Value::text(itemKeyOf(mos))});
  if (!paid || !paid->isNumber()) return true;
  // The item's amount is debit plus credit; an item paid exactly that amount, e.g. 100.00 paid on
  // a debit of 100.00, counts as closed.
  return Cents::of(paid->asNumber()) != mos.cents(MovField::kDebit) + mos.cents(MovField::kCredit);
}

// The document a row refers to + its party: the key of the order by
// reference.
std::string referenceKeyOf(dbf::WorkArea& row) { return books::paidItemOf(common::journalRecordOf(row)).text(); }

}  // namespace

std::string itemKeyOf(dbf::WorkArea& row) { return books::itemOf(common::journalRecordOf(row)).text(); }

bool copyItem(dbf::WorkArea& from, dbf::WorkArea& mov, dbf::WorkArea& target) {
  // The key is read from `from` before anything is copied or `mov` is moved.
  const std::string key = itemKeyOf(from);
  if (!copyRow(from, target)) return false;
  // The copied row is marked "*" as the item's head, which sets it apart from the payment rows
  // copied after it.
  target.put(MovField::kLetter, Value::text("*"));
  // The visit puts `mov`'s order and record back when the function returns, including on the early
  // false return.
  data::TableVisit visit(mov);
  mov.setOrder(kOrderByReference);
  // Under the order by reference all rows of one item stand together, so the walk stops at the
  // first row with another key.
  for (bool more = mov.seek(Value::text(key), false, false); more && !mov.eof(); more = mov.skip(1)) {
    if (referenceKeyOf(mov) != key) break;
    // Opening rows L are not copied. A failed copy returns false at once and leaves the rows
    // already appended in `target`.
    if (common::rowLetterAt(mov) != RowLetter::OpenItem && !copyRow(mov, target)) return false;
  }
  return true;
}

bool opensItem(dbf::WorkArea& mos, const std::string& kind, Date to) {
  const JournalRecord row = common::journalRecordOf(mos);
  const bool memo = row.letter == RowLetter::OpenItem;
  // A row is a head when its class is A or V, when it is an opening row L of type BA or AP, or
  // when it is a plain item as above.
  const bool head = row.cls == 'A' || row.cls == 'V' || (memo && isOneOf(row.type, {"BA", "AP"})) ||
                    (!memo && plainItem(row, kind));
  if (!head) return false;
  // Opening rows are dated by their referenced date and other rows by their own date. An empty
  // `to` admits every date.
  const Date date = memo ? row.refDate : row.date;
  return to.empty() || date <= to;
}

common::Outcome fillStatement(Runtime& rt, const StatementRequest& r) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  dbf::WorkArea* mos = data::openArea(rt, "mos");
  dbf::WorkArea* scd = data::openArea(rt, "scd");
  // The check runs before `scd` is emptied, so a missing table leaves the work table untouched.
  if (!mov || !mos || !scd) return common::Outcome::refused("Archivi dell'estratto conto non aperti.");
  forms::WaitWindow wait(rt, "\xA7" "Attendere prego...\xA7\xA7" "elaborazione in corso.\xA7");
  // The work table is emptied first, so the statement holds only this request's items.
  if (!scd->zap()) return common::Outcome::refused("Archivio di lavoro dell'estratto conto non svuotato.");
  // Restores `mos`'s order and record at return, because the walk below moves it.
  data::TableVisit keepMos(*mos);
  // The party key is the kind in 1 character plus the code in 6: kind "C" with code "12" gives
  // "C12    ".
  const std::string party = padRight(r.kind, 1) + padRight(r.code, 6);
  mos->setOrder(kOrderByParty);
  for (bool more = mos->seek(Value::text(party), false, false); more && !mos->eof(); more = mos->skip(1)) {
    // The party's rows stand together under this order, so the walk ends at the first row of
    // another party.
    if (mos->text(MovField::kKind) + mos->text(MovField::kCode) != party) break;
    // GETPAGAUT is consulted only for rows that already open an item, and only when open items
    // alone are asked for.
    if (!opensItem(*mos, r.kind, r.to) || (r.openOnly && !stillOpen(rt, *mos))) continue;
    // The first failed copy stops the fill before the commit.
    if (!copyItem(*mos, *mov, *scd)) return common::Outcome::refused("Scrittura dell'estratto conto non riuscita.");
  }
  if (!scd->commit()) return common::Outcome::refused("Scrittura dell'estratto conto non riuscita.");
  return common::Outcome::done();
}

std::optional<SupplierDocument> supplierDocument(dbf::WorkArea& mov, const std::string& key) {
  data::TableVisit visit(mov);
  mov.setOrder(kOrderByHead);
  // The key must match a head row of the order by head (causal + number + yyyymmdd date); with no
  // match the result is nothing.
  if (!mov.seek(Value::text(key), false, false)) return std::nullopt;
  // Type and number are joined as stored, with no trimming.
  return SupplierDocument{mov.text(MovField::kRefType) + mov.text(MovField::kRefNumber),
                          dateField(mov, MovField::kRefDate)};
}

std::string supplierDocReference(dbf::WorkArea& mov, const std::string& key) {
  const std::optional<SupplierDocument> doc = supplierDocument(mov, key);
  if (!doc) return "";
  // A blank date is written as the empty mask "  /  /    ", so the text keeps its width.
  return "Rif. " + doc->number + " del " + (doc->date.empty() ? "  /  /    " : doc->date.format("dd/mm/yyyy"));
}

}  // namespace kob::ledgers
