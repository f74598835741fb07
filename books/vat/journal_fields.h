// JournalFields: the journal fields the registers read on every row, their
// places in the record found once for a table, and readers that give them
// as the registers use them: text, first letter, date, whole cents. A
// field the table lacks reads as blank text, an empty date, zero cents.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::vat {

class JournalFields {
 public:
  enum Field { DATA, CAUS, CDOC, NDOC, RIGA, CONTIP, CODICE, DARE, AVERE, ALIQUO, IVA, DDOCUM, CDOCUM, NDOCUM, NUMFAT, CODCDR, kCount };

  explicit JournalFields(const dbf::WorkArea& a);

  std::string text(dbf::WorkArea& a, Field f) const;
  char letter(dbf::WorkArea& a, Field f) const;  // first character, ' ' when blank
  Date date(dbf::WorkArea& a, Field f) const;
  int64_t cents(dbf::WorkArea& a, Field f) const;

 private:
  int pos_[kCount];  // 0-based, -1: missing
};

}  // namespace kob::vat
