// Reading the journal's rows and building the rows of generated documents.
#include "books/yearend/year_rows.h"

#include "books/common/journal_bytes.h"
#include "books/common/journal_row.h"
#include "books/journal/numbering.h"
#include "books/journal/progressive_rule.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {

using common::MovField;

std::vector<StoredRow> readRows(dbf::WorkArea& mov, Date from, Date to, const RowTest& keep) {
  std::vector<StoredRow> out;
  data::TableVisit visit(mov);
  mov.setOrder(journal::Numbering::kByDate);
  // An empty `from` starts at the top; otherwise the scan starts from the seek on from's dtos text
  // in date order.
  if (from.empty()) mov.goTop();
  else mov.seek(Value::text(from.dtos()), true, false);
  const common::JournalBytes places(mov.table().layout());
  for (; !mov.eof(); mov.skip(1)) {
    StoredRow s{mov.recno(), places.current(mov)};
    // Rows come in date order, so the first row dated past `to` ends the scan; rows with an empty
    // date never stop it.
    if (!to.empty() && !s.row.date.empty() && s.row.date > to) break;
    if (!keep || keep(s.row)) out.push_back(std::move(s));
  }
  return out;
}

std::vector<StoredRow> documentRows(dbf::WorkArea& mov, Date date, const std::string& type, const std::string& number) {
  // Padded to the stored widths so the comparison matches, for example "1" becoming "1     ".
  const std::string t = padRight(type, 2), n = padRight(number, 6);
  return readRows(mov, date, date, [&](const JournalRecord& r) { return r.type == t && r.number == n; });
}

Date documentDate(dbf::WorkArea& mov, const std::string& type, const std::string& number) {
  data::TableVisit visit(mov);
  mov.setOrder(journal::Numbering::kByNumber);
  const std::string key = padRight(type, 2) + padRight(number, 6);
  if (!mov.seek(Value::text(key), true, false) || mov.eof()) return Date();
  // The seek can land on a following key, so the head row must match type + number exactly.
  if (mov.text(MovField::kType) + mov.text(MovField::kNumber) != key) return Date();
  return mov.value(MovField::kDate).asDate();
}

JournalRecord generatedRow(Date date, const std::string& type, const std::string& number, RowLetter letter,
                           PartyKind kind, const std::string& code, Cents debit, Cents credit,
                           const std::string& descr) {
  JournalRecord r;
  r.date = date;
  r.type = padRight(type, 2);
  r.cls = 'P';
  r.number = padRight(number, 6);
  r.letter = letter;
  r.kind = kind;
  r.code = padRight(code, 6);
  r.debit = debit;
  r.credit = credit;
  r.descr = descr;
  return r;
}

void putSigned(JournalRecord& r, Cents amount, bool credit) {
  // Traced: amount -500 with credit false gives the credit side and 500; amount 500 with credit
  // true also gives credit 500; zero leaves both sides zero.
  const bool debitSide = (amount.count() > 0) != credit;
  const Cents value = amount.count() > 0 ? amount : -amount;
  r.debit = debitSide ? value : Cents();
  r.credit = debitSide ? Cents() : value;
}

// 42 becomes "000042".
std::string number6(long n) { return zeroPadded(static_cast<int>(n), 6); }

bool countedRow(const JournalRecord& r) { return journal::ProgressiveRule::counted(r); }

// Needs at least twelve flags with no 'N' among the first twelve, so eleven flags are never all
// frozen.
bool allFrozen(const std::string& flags) { return flags.size() >= 12 && flags.substr(0, 12).find('N') == std::string::npos; }

// Only counted rows are summed, so an empty list balances at 0 = 0.
bool balances(const std::vector<JournalRecord>& rows) {
  Cents d, c;
  for (const JournalRecord& r : rows)
    if (countedRow(r)) {
      d += r.debit;
      c += r.credit;
    }
  return d == c;
}

}  // namespace kob::yearend
