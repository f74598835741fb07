// JournalFields: the journal fields the registers read on every row, their
// places in the record found once for a table, and readers that take them
// straight from the record's bytes as the registers use them: text, first
// letter, date, whole cents. A field the table lacks reads as blank text,
// an empty date, zero cents; a field of another type than the journal's
// is read through the table as any other. A table whose fields are all of
// the journal's types (or missing) can be read from a record's bytes alone,
// without the record being current.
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

  // Whether every field reads from a record's bytes alone: the readers of
  // bytes below then read as those of the area on that record.
  bool readsBytes() const { return readsBytes_; }
  // Readers of a record's bytes (deletion flag first), for a table that
  // readsBytes(): the field's text (empty when missing), its first letter,
  // its date.
  std::string_view view(std::string_view record, Field f) const;
  void appendText(std::string_view record, Field f, std::string& out) const { out += view(record, f); }
  bool is(std::string_view record, Field f, std::string_view value) const { return view(record, f) == value; }
  char letter(std::string_view record, Field f) const;
  Date date(std::string_view record, Field f) const;

 private:
  struct Place {
    int pos = -1;  // 0-based, -1: missing
    char type = ' ';
    uint32_t offset = 0;
    int length = 0;
  };
  // The field's bytes in the current record.
  static std::string_view raw(dbf::WorkArea& a, const Place& p);
  static std::string_view raw(std::string_view record, const Place& p) {
    return record.substr(p.offset, static_cast<size_t>(p.length));
  }
  Place places_[kCount];
  bool readsBytes_ = true;
};

}  // namespace kob::vat
