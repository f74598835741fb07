// A document of the journal as stored, read before a posting edits it.
#include "books/journal/stored_document.h"

#include "books/common/journal_bytes.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::journal {

// Reads, in date order, every row stored under `key`.
StoredDocument StoredDocument::read(dbf::WorkArea& mov, const std::string& key) {
  StoredDocument d;
  data::TableVisit visit(mov);
  mov.setOrder(Numbering::kByDate);
  const common::JournalBytes places(mov.table().layout());
  for (mov.seek(Value::text(key), true, false); !mov.eof(); mov.skip(1)) {
    common::JournalRecord r = places.current(mov);
    // The loop stops at the first row whose date + type + number text differs from `key`, so only
    // one document's rows are collected.
    if (r.date.dtos() + r.type + r.number != key) break;
    // Only the first head row found is kept, together with the value of its change counter.
    if (r.letter == common::RowLetter::Head && !d.head)
      d.head = std::make_pair(mov.recno(), mov.value(common::MovField::kCounter));
    // Every row, including the head, is stored with its record number.
    d.rows.emplace_back(mov.recno(), std::move(r));
  }
  return d;
}

std::vector<uint32_t> StoredDocument::records() const {
  std::vector<uint32_t> out;
  for (const auto& [recno, r] : rows) out.push_back(recno);
  return out;
}

// Finds the head among the rows by its record number, and returns nothing when the document has no
// head.
std::optional<common::JournalRecord> StoredDocument::headRow() const {
  if (!head) return std::nullopt;
  for (const auto& [recno, r] : rows)
    if (recno == head->first) return r;
  return std::nullopt;
}

// Example: type "F" becomes "F " and number "12" becomes "12" followed by four blanks, after the
// 8-character date text.
std::string StoredDocument::keyOf(const common::JournalRecord& row) {
  return row.date.dtos() + padRight(row.type, 2) + padRight(row.number, 6);
}

// Only the head is carried over; the caller fills in the rows to remove and to add.
PostedDocument StoredDocument::edit() const {
  PostedDocument d;
  d.head = head;
  return d;
}

}  // namespace kob::journal
