// JournalBytes: the journal's fields placed once for a table's layout, and
// a journal row read straight from a record's bytes, as journalRecordOf
// reads it through the field values but without a Value per field. Walks
// over many rows read the few fields that choose a row first and the whole
// row only for those they keep.
//
//   const common::JournalBytes places(mov.table().layout());
//   for (...) {
//     const std::string& rec = mov.table().recordBytes();
//     if (places.letter(rec) != RowLetter::OpenItem) continue;
//     common::JournalRecord r = places.record(rec);
//   }
//
// A field the table lacks reads as blank text, an empty date, zero cents;
// an amount whose text is no plain number of cents is read through the
// layout as any other. A layout that gives a journal field another type
// than the journal's is not `fits()`: its rows are read by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "books/common/journal_row.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/work_area.h"

namespace kob::common {

class JournalBytes {
 public:
  enum Field {
    kDate, kType, kClass, kNumber, kLetter, kKind, kCode, kSub, kDebit, kCredit, kVatCode,
    kVat, kDescr, kRefDate, kRefType, kRefNumber, kDueDate, kInvoiceNumber, kProtocol,
    kCounterpart, kVatStatus, kUser, kCount
  };

  explicit JournalBytes(const dbf::DbfLayout& layout);
  // Every journal field the layout has is of the journal's type.
  bool fits() const { return fits_; }

  // The whole row of the record `rec` (deletion flag first). Only when fits().
  JournalRecord record(const std::string& rec) const;
  // The same into `r`, every member set.
  void read(const std::string& rec, JournalRecord& r) const;
  // The current row of `mov`, whose layout this is: from its bytes, or by
  // name when the layout does not fit.
  JournalRecord current(dbf::WorkArea& mov) const;

  // One field of `rec`: a text field's bytes (blank kept), a date, cents.
  std::string_view text(const std::string& rec, Field f) const;
  Date date(const std::string& rec, Field f) const;
  Cents cents(const std::string& rec, Field f) const;
  RowLetter letter(const std::string& rec) const { return rowLetterOf(first(rec, kLetter)); }
  PartyKind kind(const std::string& rec) const { return partyKindOf(text(rec, kKind)); }
  char cls(const std::string& rec) const { return first(rec, kClass); }

 private:
  struct Place {
    int pos = -1;  // 0-based field, -1: missing
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  char first(const std::string& rec, Field f) const;

  const dbf::DbfLayout& layout_;
  Place places_[kCount];
  bool fits_ = true;
};

}  // namespace kob::common
