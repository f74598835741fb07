// The ledger by counterpart: the selection of the account's VAT rows.
#include "books/ledgers/counterpart.h"

#include <algorithm>

#include "books/common/journal_row.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/row_fields.h"
#include "books/ledgers/statement.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// The `mov` order on kind + code, used to walk the rows of one account.
constexpr int kOrderByParty = 2;

// Takes only VAT rows inside the period. With no kind every party passes; grouped, only the first
// character of the description must match. Otherwise the first 7 characters must equal kind + code
// padded to 6, for example "C" and "12" give "C12    ".
bool selected(dbf::WorkArea& mov, const CounterpartRequest& r) {
  if (!common::isVatRow(common::rowLetterAt(mov))) return false;
  const Date d = dateField(mov, MovField::kDate);
  if (d < r.from || d > r.to) return false;
  const std::string descr = padRight(mov.text(MovField::kDescr), 7);
  if (r.kind.empty()) return true;
  if (r.grouped()) return descr.substr(0, 1) == r.kind;
  return descr.substr(0, 7) == padRight(r.kind, 1) + padRight(r.code, 6);
}

// Purchase VAT rows take their supplier's document reference, keyed by type + number + date. Every
// other row takes the name of the party in its description.
CounterpartRow rowOf(Runtime& rt, dbf::WorkArea& mov) {
  CounterpartRow row;
  row.date = dateField(mov, MovField::kDate);
  row.document = mov.text(MovField::kType) + " " + mov.text(MovField::kNumber);
  row.debit = mov.cents(MovField::kDebit);
  row.credit = mov.cents(MovField::kCredit);
  row.party = padRight(mov.text(MovField::kDescr), 7).substr(0, 7);
  if (common::rowLetterAt(mov) == common::RowLetter::PurchaseVat)
    row.note = supplierDocReference(mov, mov.text(MovField::kType) + mov.text(MovField::kNumber) + row.date.dtos());
  else
    row.note = accountName(rt, row.party.substr(0, 1), row.party.substr(1));
  return row;
}

}  // namespace

CounterpartReport counterpartReport(Runtime& rt, const CounterpartRequest& r) {
  CounterpartReport out;
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return out;
  data::TableVisit visit(*mov);
  // The chart account is sought as "G" + its code padded to 6, the same kind + code the loop
  // compares.
  const std::string account = "G" + padRight(r.account, 6);
  mov->setOrder(kOrderByParty);
  // When no row stands on the account, `accountFound` stays false and the report is empty.
  if (!mov->seek(Value::text(account), false, false) || !mov->found()) return out;
  out.accountFound = true;
  for (; !mov->eof() && mov->text(MovField::kKind) + mov->text(MovField::kCode) == account; mov->skip(1))
    if (selected(*mov, r)) out.rows.push_back(rowOf(rt, *mov));
  // The stable sort by party keeps the walk order inside each party.
  if (r.grouped())
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const CounterpartRow& a, const CounterpartRow& b) { return a.party < b.party; });
  for (const CounterpartRow& row : out.rows) {
    // A group opens each time the party changes, which relies on the sort just above.
    if (r.grouped() && (out.groups.empty() || out.groups.back().party != row.party)) out.groups.push_back({row.party, {}, {}});
    if (r.grouped()) {
      out.groups.back().debit += row.debit;
      out.groups.back().credit += row.credit;
    }
    // The overall totals add every row, grouped or not.
    out.debit += row.debit;
    out.credit += row.credit;
  }
  return out;
}

}  // namespace kob::ledgers
