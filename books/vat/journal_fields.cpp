// The journal fields of the register rows, read from the record's bytes.
#include "books/vat/journal_fields.h"

#include <optional>

#include "books/common/journal_row.h"
#include "platform/core/cents.h"
#include "platform/core/written_cents.h"

namespace kob::vat {
namespace {

// The type letter each Field has in the journal's layout, in the order of the enum, one for each
// of the kCount fields.
constexpr char kExpected[JournalFields::kCount] = {'D', 'C', 'C', 'C', 'C', 'C', 'C', 'N',
                                                   'N', 'C', 'N', 'D', 'C', 'C', 'C', 'C', 'C'};

}  // namespace

JournalFields::JournalFields(dbf::WorkArea& a) {
  using M = common::MovField;
  // Names in the order of the enum Field, so index i pairs with kExpected[i].
  static constexpr const char* kNames[kCount] = {
      M::kDate,    M::kType,    M::kClass,   M::kNumber,    M::kLetter,        M::kKind,
      M::kCode,    M::kDebit,   M::kCredit,  M::kVatCode,   M::kVat,           M::kRefDate,
      M::kRefType, M::kRefNumber, M::kInvoiceNumber, M::kVatStatus, M::kDescr};
  const auto& defs = a.table().layout().fields();
  for (int i = 0; i < kCount; ++i) {
    Place& p = places_[i];
    // fieldPos is 1-based. A result below 1 leaves `pos` negative, and the field is then treated
    // as missing by every reader.
    p.pos = a.fieldPos(kNames[i]) - 1;
    if (p.pos < 0) continue;
    const dbf::FieldDef& d = defs[static_cast<size_t>(p.pos)];
    p.type = d.type;
    p.offset = d.offset;
    p.length = d.length;
    // A present field of another type clears readsBytes_ for the whole table. A missing field does
    // not.
    if (p.type != kExpected[i]) readsBytes_ = false;
  }
}

std::string_view JournalFields::raw(dbf::WorkArea& a, const Place& p) {
  // The bytes of the record the area is on, cut at the field's offset and length.
  return raw(std::string_view(a.table().recordBytes()), p);
}

std::string_view JournalFields::view(std::string_view record, Field f) const {
  const Place& p = places_[f];
  return p.pos < 0 ? std::string_view() : raw(record, p);
}

char JournalFields::letter(std::string_view record, Field f) const {
  const std::string_view v = view(record, f);
  return v.empty() ? ' ' : v[0];
}

Date JournalFields::date(std::string_view record, Field f) const {
  const Place& p = places_[f];
  // The bytes are taken as DTOS, which holds only for a table that readsBytes().
  return p.pos < 0 ? Date() : Date::fromDtos(raw(record, p));
}

std::string JournalFields::text(dbf::WorkArea& a, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return {};
  // A field of the journal's type returns its stored bytes untrimmed, padding included. A value of
  // another type that is not text returns "".
  if (p.type == kExpected[f]) return std::string(raw(a, p));
  const Value v = a.get(p.pos);  // not the journal's layout: as the table reads it
  return v.isText() ? v.textCopy() : std::string();
}

void JournalFields::appendText(dbf::WorkArea& a, Field f, std::string& out) const {
  const Place& p = places_[f];
  // A date field of another type is still appended as 8-character DTOS, so keys built from it keep
  // their width. A missing date field appends the DTOS of an empty Date.
  if (p.pos >= 0 && p.type == kExpected[f])
    out += raw(a, p);  // a date field's bytes are its DTOS
  else if (kExpected[f] == 'D')
    out += date(a, f).dtos();
  else
    out += text(a, f);
}

bool JournalFields::is(dbf::WorkArea& a, Field f, std::string_view value) const {
  const Place& p = places_[f];
  // The comparison is on untrimmed bytes, so `value` must carry the field's padding.
  if (p.pos >= 0 && p.type == kExpected[f]) return raw(a, p) == value;
  return text(a, f) == value;
}

char JournalFields::letter(dbf::WorkArea& a, Field f) const {
  const Place& p = places_[f];
  if (p.pos >= 0 && p.type == kExpected[f]) return raw(a, p)[0];
  const std::string t = text(a, f);
  return t.empty() ? ' ' : t[0];
}

Date JournalFields::date(dbf::WorkArea& a, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return Date();
  // A 'D' field is parsed from its bytes. Any other type is converted by the table's own reader.
  return p.type == 'D' ? Date::fromDtos(raw(a, p)) : a.get(p.pos).asDate();
}

int64_t JournalFields::cents(dbf::WorkArea& a, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return 0;
  // A numeric field first tries the text of its bytes as written cents, then as field text. When
  // both fail, or the type is not 'N', the value read by the table is rounded to cents.
  if (p.type == 'N') {
    const std::string_view text = raw(a, p);
    if (const std::optional<int64_t> c = writtenCents(text)) return *c;
    if (const std::optional<Cents> c = Cents::ofFieldText(text)) return c->count();
  }
  return Cents::of(a.get(p.pos).asNumber()).count();
}

}  // namespace kob::vat
