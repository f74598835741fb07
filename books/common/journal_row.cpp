// Reading a journal row into its typed form.
#include "books/common/journal_row.h"

namespace kob::common {
namespace {

// A missing field gives a nil Value, and any value that is not text reads as "".
std::string textOf(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }
// An empty text stands for a blank letter.
char firstOf(const std::string& s) { return s.empty() ? ' ' : s[0]; }

}  // namespace

JournalRecord journalRecordOf(const FieldByName& field) {
  using F = MovField;
  JournalRecord r;
  r.date = field(F::kDate).asDate();
  r.type = textOf(field(F::kType));
  r.cls = firstOf(textOf(field(F::kClass)));
  r.number = textOf(field(F::kNumber));
  // The letter is cast without any check, so a letter the journal does not know is kept as it
  // stands, as rowLetterOf does.
  r.letter = static_cast<RowLetter>(firstOf(textOf(field(F::kLetter))));
  r.kind = partyKindOf(textOf(field(F::kKind)));
  r.code = textOf(field(F::kCode));
  r.sub = textOf(field(F::kSub));
  // Amounts go through Cents::of, the same rounding JournalBytes uses when it decodes a field
  // through the layout.
  r.debit = Cents::of(field(F::kDebit).asNumber());
  r.credit = Cents::of(field(F::kCredit).asNumber());
  r.vatCode = textOf(field(F::kVatCode));
  r.vat = Cents::of(field(F::kVat).asNumber());
  r.descr = textOf(field(F::kDescr));
  r.refDate = field(F::kRefDate).asDate();
  r.refType = textOf(field(F::kRefType));
  r.refNumber = textOf(field(F::kRefNumber));
  r.dueDate = field(F::kDueDate).asDate();
  r.invoiceNumber = textOf(field(F::kInvoiceNumber));
  r.protocol = textOf(field(F::kProtocol));
  r.counterpart = textOf(field(F::kCounterpart));
  r.vatStatus = textOf(field(F::kVatStatus));
  r.user = textOf(field(F::kUser));
  return r;
}

JournalRecord journalRecordOf(dbf::WorkArea& mov) {
  // fieldPos is taken as 1-based, with 0 for a name the table lacks, so pos - 1 is get's index and
  // a missing field gives a nil Value.
  return journalRecordOf([&mov](const char* name) {
    const int pos = mov.fieldPos(name);
    return pos == 0 ? Value() : mov.get(pos - 1);
  });
}

// Only RIGA is read, without building the whole record; an empty text gives a blank letter.
RowLetter rowLetterAt(dbf::WorkArea& mov) { return rowLetterOf(firstOf(mov.text(MovField::kLetter))); }

PartyKind partyKindAt(dbf::WorkArea& mov) { return partyKindOf(mov.text(MovField::kKind)); }

data::FieldValues fieldValues(const JournalRecord& r) {
  using F = MovField;
  // The list is in the writer's order, not the struct's, so NUMFAT comes before DSCADE. NET_FLG is
  // left out. DARE and AVERE are written with width 12 and 2 decimals, IVA with 9 and 2, and CDOC
  // as a single character.
  return {{F::kDate, Value::date(r.date)},
          {F::kType, Value::text(r.type)},
          {F::kClass, Value::text(std::string(1, r.cls))},
          {F::kNumber, Value::text(r.number)},
          {F::kLetter, Value::text(fieldText(r.letter))},
          {F::kKind, Value::text(fieldText(r.kind))},
          {F::kCode, Value::text(r.code)},
          {F::kSub, Value::text(r.sub)},
          {F::kDebit, Value::number(r.debit.amount(), 12, 2)},
          {F::kCredit, Value::number(r.credit.amount(), 12, 2)},
          {F::kVatCode, Value::text(r.vatCode)},
          {F::kVat, Value::number(r.vat.amount(), 9, 2)},
          {F::kDescr, Value::text(r.descr)},
          {F::kRefDate, Value::date(r.refDate)},
          {F::kRefType, Value::text(r.refType)},
          {F::kRefNumber, Value::text(r.refNumber)},
          {F::kInvoiceNumber, Value::text(r.invoiceNumber)},
          {F::kDueDate, Value::date(r.dueDate)},
          {F::kProtocol, Value::text(r.protocol)},
          {F::kCounterpart, Value::text(r.counterpart)},
          {F::kVatStatus, Value::text(r.vatStatus)},
          {F::kUser, Value::text(r.user)}};
}

}  // namespace kob::common
