// Edit rows, document keys and record lists.
#include "books/journal/edit_rows.h"

#include "books/common/journal_row.h"
#include "books/journal/journal_area.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::journal {

using common::MovField;

// The key is 16 characters when type and number fit: 8 from dtos, the type padded to 2, the number
// padded to 6. Type F with number 12 gives the date digits followed by "F 12    ".
std::string DocumentKey::text() const { return date.dtos() + padRight(type, 2) + padRight(number, 6); }

EditRow currentEditRow(dbf::WorkArea& t) {
  EditRow r;
  // Kind and side are right-trimmed. Code, sub and the other texts keep their stored width.
  r.kind = trimRight(t.text(MovField::kKind));
  r.code = t.text(MovField::kCode);
  r.sub = t.text(MovField::kSub);
  r.side = trimRight(t.text("DA"));
  r.amount = t.number("IMPORTO");
  r.vatCode = t.text(MovField::kVatCode);
  r.vat = t.number(MovField::kVat);
  r.descr = t.text(MovField::kDescr);
  r.refDate = t.value(MovField::kRefDate).asDate();
  r.refType = t.text(MovField::kRefType);
  r.refNumber = t.text(MovField::kRefNumber);
  r.dueDate = t.value(MovField::kDueDate).asDate();
  r.counterpart = t.text(MovField::kCounterpart);
  r.vatStatus = t.text(MovField::kVatStatus);
  r.protocol = t.text(MovField::kProtocol);
  return r;
}

std::vector<EditRow> readEditRows(dbf::WorkArea& t) {
  std::vector<EditRow> rows;
  // The position is kept only when the area was on a record. Starting at end of file, the area is
  // left at end after the scan.
  const uint32_t at = t.eof() ? 0 : t.recno();
  for (t.goTop(); !t.eof(); t.skip(1)) rows.push_back(currentEditRow(t));
  if (at > 0) t.goTo(at);
  return rows;
}

void appendEditRow(dbf::WorkArea& t, const EditRow& r) {
  // The new record becomes current, so every field written below goes into it.
  t.append(false);
  putField(t, MovField::kKind, Value::text(r.kind));
  putField(t, MovField::kCode, Value::text(r.code));
  putField(t, MovField::kSub, Value::text(r.sub));
  putField(t, "DA", Value::text(r.side));
  putField(t, "IMPORTO", Value::number(r.amount, 12, 2));
  putField(t, MovField::kVatCode, Value::text(r.vatCode));
  putField(t, MovField::kVat, Value::number(r.vat, 9, 2));
  putField(t, MovField::kDescr, Value::text(r.descr));
  putField(t, MovField::kRefDate, Value::date(r.refDate));
  putField(t, MovField::kRefType, Value::text(r.refType));
  putField(t, MovField::kRefNumber, Value::text(r.refNumber));
  putField(t, MovField::kDueDate, Value::date(r.dueDate));
  putField(t, MovField::kCounterpart, Value::text(r.counterpart));
  putField(t, MovField::kVatStatus, Value::text(r.vatStatus));
  putField(t, MovField::kProtocol, Value::text(r.protocol));
}

EditRow editRowOf(dbf::WorkArea& m) {
  const common::JournalRecord j = common::journalRecordOf(m);
  EditRow r;
  r.kind = std::string(trimRight(common::fieldText(j.kind)));
  r.code = j.code;
  r.sub = j.sub;
  // The side comes from which amount is non-zero: debit 0 and credit 50.00 gives A and 50.00. A
  // row with both amounts zero reads as A, and description rows get no side.
  r.side = r.description() ? "" : (j.debit != Cents() ? "D" : "A");
  // Only one of debit and credit is expected to be set, so their sum is the row's amount.
  r.amount = (j.debit + j.credit).amount();
  r.vatCode = j.vatCode;
  r.vat = j.vat.amount();
  r.descr = j.descr;
  r.refDate = j.refDate;
  r.refType = j.refType;
  r.refNumber = j.refNumber;
  r.dueDate = j.dueDate;
  r.counterpart = j.counterpart;
  r.vatStatus = j.vatStatus;
  r.protocol = j.protocol;
  return r;
}

std::vector<uint32_t> parseRecordList(const std::string& text) {
  std::vector<uint32_t> out;
  // Only whole 7-character slices are read. A shorter tail is ignored, and slices not above zero,
  // such as blanks, are skipped: "      5     12" gives 5 and 12.
  for (size_t at = 0; at + 7 <= text.size(); at += 7) {
    const double n = parseNumber(text.substr(at, 7));
    if (n > 0) out.push_back(static_cast<uint32_t>(n));
  }
  return out;
}

std::string formatRecordList(const std::vector<uint32_t>& records) {
  std::string out;
  for (uint32_t r : records) {
    std::string n = std::to_string(r);
    // Each number is right-aligned in 7 characters, the layout `parseRecordList` reads back.
    out += std::string(n.size() < 7 ? 7 - n.size() : 0, ' ') + n;
  }
  return out;
}

}  // namespace kob::journal
