// The journal's fields read straight from a record's bytes.
#include "books/common/journal_bytes.h"

#include <optional>

namespace kob::common {
namespace {

using F = MovField;
// kNames and kTypes are indexed by Field, so both must follow the enum's order. kTypes holds each
// field's dBase type letter: D date, N number, C character.
constexpr const char* kNames[JournalBytes::kCount] = {
    F::kDate,       F::kType,      F::kClass,   F::kNumber,        F::kLetter,   F::kKind,
    F::kCode,       F::kSub,       F::kDebit,   F::kCredit,        F::kVatCode,  F::kVat,
    F::kDescr,      F::kRefDate,   F::kRefType, F::kRefNumber,     F::kDueDate,  F::kInvoiceNumber,
    F::kProtocol,   F::kCounterpart, F::kVatStatus, F::kUser};
constexpr char kTypes[JournalBytes::kCount] = {'D', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'N', 'N', 'C',
                                               'N', 'C', 'D', 'C', 'C', 'D', 'C', 'C', 'C', 'C', 'C'};

}  // namespace

JournalBytes::JournalBytes(const dbf::DbfLayout& layout) : layout_(layout) {
  const auto& defs = layout.fields();
  for (int i = 0; i < kCount; ++i) {
    const int pos = layout.fieldIndex(kNames[i]);
    // A missing field keeps pos -1 and leaves fits_ as it is; only a present field of another type
    // clears it.
    if (pos < 0) continue;
    const dbf::FieldDef& d = defs[static_cast<size_t>(pos)];
    if (d.type != kTypes[i]) fits_ = false;
    // Offset and length locate the field inside the record's bytes, so text() can slice it without
    // decoding.
    places_[i] = {pos, d.offset, static_cast<uint32_t>(d.length)};
  }
}

std::string_view JournalBytes::text(const std::string& rec, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return {};
  // The result is a view into `rec` and lasts only as long as that string stays unchanged.
  return std::string_view(rec).substr(p.offset, p.length);
}

char JournalBytes::first(const std::string& rec, Field f) const {
  const std::string_view t = text(rec, f);
  // An empty field reads as a blank, the same rule journalRecordOf applies.
  return t.empty() ? ' ' : t[0];
}

Date JournalBytes::date(const std::string& rec, Field f) const {
  const Place& p = places_[f];
  return p.pos < 0 ? Date() : Date::fromDtos(text(rec, f));
}

Cents JournalBytes::cents(const std::string& rec, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return Cents();
  // The field's text is first read directly as cents. When that gives nothing, the value is
  // decoded through the layout and rounded by Cents::of, as journalRecordOf does.
  if (const std::optional<Cents> c = Cents::ofFieldText(text(rec, f))) return *c;
  return Cents::of(layout_.decode(rec, p.pos).asNumber());
}

JournalRecord JournalBytes::record(const std::string& rec) const {
  JournalRecord r;
  // record() and read() take the same path, so a row built either way has every member set from
  // the same fields.
  read(rec, r);
  return r;
}

void JournalBytes::read(const std::string& rec, JournalRecord& r) const {
  r.date = date(rec, kDate);
  r.type = text(rec, kType);
  r.cls = cls(rec);
  r.number = text(rec, kNumber);
  r.letter = letter(rec);
  r.kind = kind(rec);
  r.code = text(rec, kCode);
  r.sub = text(rec, kSub);
  r.debit = cents(rec, kDebit);
  r.credit = cents(rec, kCredit);
  r.vatCode = text(rec, kVatCode);
  r.vat = cents(rec, kVat);
  r.descr = text(rec, kDescr);
  r.refDate = date(rec, kRefDate);
  r.refType = text(rec, kRefType);
  r.refNumber = text(rec, kRefNumber);
  r.dueDate = date(rec, kDueDate);
  r.invoiceNumber = text(rec, kInvoiceNumber);
  r.protocol = text(rec, kProtocol);
  r.counterpart = text(rec, kCounterpart);
  r.vatStatus = text(rec, kVatStatus);
  r.user = text(rec, kUser);
}

JournalRecord JournalBytes::current(dbf::WorkArea& mov) const {
  // When the layout does not fit, the row is read by name, so callers get the same JournalRecord
  // either way. `mov` must stand on the wanted record.
  return fits_ ? record(mov.table().recordBytes()) : journalRecordOf(mov);
}

}  // namespace kob::common
