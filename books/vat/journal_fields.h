// JournalFields: the journal fields the registers read on every row, their
// places in the record found once for a table, and readers that take them
// straight from the record's bytes as the registers use them: text, first
// letter, date, whole cents. A field the table lacks reads as blank text,
// an empty date, zero cents; a field of another type than the journal's
// is read through the table as any other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::vat {

class JournalFields {
 public:
  enum Field { DATA, CAUS, CDOC, NDOC, RIGA, CONTIP, CODICE, DARE, AVERE, ALIQUO, IVA, DDOCUM, CDOCUM, NDOCUM, NUMFAT, CODCDR, DESCR, kCount };

  explicit JournalFields(dbf::WorkArea& a);

  std::string text(dbf::WorkArea& a, Field f) const;
  // Appends the field's text to `out` (a date as DTOS).
  void appendText(dbf::WorkArea& a, Field f, std::string& out) const;
  // Whether the field's text is `value`.
  bool is(dbf::WorkArea& a, Field f, std::string_view value) const;
  char letter(dbf::WorkArea& a, Field f) const;  // first character, ' ' when blank
  Date date(dbf::WorkArea& a, Field f) const;
  int64_t cents(dbf::WorkArea& a, Field f) const;

 private:
  struct Place {
    int pos = -1;  // 0-based, -1: missing
    char type = ' ';
    uint32_t offset = 0;
    int length = 0;
  };
  // The field's bytes in the current record.
  static std::string_view raw(dbf::WorkArea& a, const Place& p);
  Place places_[kCount];
};

}  // namespace kob::vat
