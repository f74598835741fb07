// The journal fields of the register rows, read from the record's bytes.
#include "books/vat/journal_fields.h"

#include "platform/core/cents.h"

namespace kob::vat {
namespace {

constexpr char kExpected[JournalFields::kCount] = {'D', 'C', 'C', 'C', 'C', 'C', 'C', 'N',
                                                   'N', 'C', 'N', 'D', 'C', 'C', 'C', 'C', 'C'};

}  // namespace

JournalFields::JournalFields(dbf::WorkArea& a) {
  static constexpr const char* kNames[kCount] = {"DATA",  "CAUS", "CDOC",   "NDOC",   "RIGA",   "CONTIP", "CODICE", "DARE",
                                                 "AVERE", "ALIQUO", "IVA", "DDOCUM", "CDOCUM", "NDOCUM", "NUMFAT", "CODCDR", "DESCR"};
  const auto& defs = a.table().layout().fields();
  for (int i = 0; i < kCount; ++i) {
    Place& p = places_[i];
    p.pos = a.fieldPos(kNames[i]) - 1;
    if (p.pos < 0) continue;
    const dbf::FieldDef& d = defs[static_cast<size_t>(p.pos)];
    p.type = d.type;
    p.offset = d.offset;
    p.length = d.length;
  }
}

std::string_view JournalFields::raw(dbf::WorkArea& a, const Place& p) {
  return std::string_view(a.table().recordBytes()).substr(p.offset, static_cast<size_t>(p.length));
}

std::string JournalFields::text(dbf::WorkArea& a, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return {};
  if (p.type == kExpected[f]) return std::string(raw(a, p));
  const Value v = a.get(p.pos);  // not the journal's layout: as the table reads it
  return v.isText() ? v.textCopy() : std::string();
}

void JournalFields::appendText(dbf::WorkArea& a, Field f, std::string& out) const {
  const Place& p = places_[f];
  if (p.pos >= 0 && p.type == kExpected[f])
    out += raw(a, p);  // a date field's bytes are its DTOS
  else if (kExpected[f] == 'D')
    out += date(a, f).dtos();
  else
    out += text(a, f);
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
  return p.type == 'D' ? Date::fromDtos(raw(a, p)) : a.get(p.pos).asDate();
}

int64_t JournalFields::cents(dbf::WorkArea& a, Field f) const {
  const Place& p = places_[f];
  if (p.pos < 0) return 0;
  int64_t out = 0;
  if (p.type == 'N' && centsOfText(raw(a, p), out)) return out;
  return toCents(a.get(p.pos).asNumber());
}

bool JournalFields::centsOfText(std::string_view text, int64_t& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  int64_t units = 0;
  int digits = 0, fraction = -1;  // fraction: digits after the point, -1 before it
  for (; i < text.size() && text[i] != ' '; ++i) {
    const char c = text[i];
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > 15) return false;
    units = units * 10 + (c - '0');
    if (fraction >= 0) ++fraction;
  }
  for (; i < text.size(); ++i)
    if (text[i] != ' ') return false;
  if (fraction < 0) fraction = 0;
  if (fraction > 2) return false;
  for (int k = fraction; k < 2; ++k) units *= 10;
  out = negative ? -units : units;
  return true;
}

}  // namespace kob::vat
