// The journal fields of the register rows.
#include "books/vat/journal_fields.h"

#include "platform/core/cents.h"

namespace kob::vat {

JournalFields::JournalFields(const dbf::WorkArea& a) {
  static constexpr const char* kNames[kCount] = {"DATA",  "CAUS", "CDOC",   "NDOC",   "RIGA",   "CONTIP", "CODICE", "DARE",
                                                 "AVERE", "ALIQUO", "IVA", "DDOCUM", "CDOCUM", "NDOCUM", "NUMFAT", "CODCDR"};
  for (int i = 0; i < kCount; ++i) pos_[i] = a.fieldPos(kNames[i]) - 1;
}

std::string JournalFields::text(dbf::WorkArea& a, Field f) const {
  if (pos_[f] < 0) return {};
  const Value v = a.get(pos_[f]);
  return v.isText() ? v.textCopy() : std::string();
}

char JournalFields::letter(dbf::WorkArea& a, Field f) const {
  if (pos_[f] < 0) return ' ';
  const Value v = a.get(pos_[f]);
  return v.isText() && !v.asText().empty() ? v.asText()[0] : ' ';
}

Date JournalFields::date(dbf::WorkArea& a, Field f) const { return pos_[f] < 0 ? Date() : a.get(pos_[f]).asDate(); }

int64_t JournalFields::cents(dbf::WorkArea& a, Field f) const {
  return pos_[f] < 0 ? 0 : toCents(a.get(pos_[f]).asNumber());
}

}  // namespace kob::vat
