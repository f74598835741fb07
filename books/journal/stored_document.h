// StoredDocument: one document of the journal as a writer reads it before
// it posts: its rows with their records, found by the key of the journal's
// date order (date + type + number), and its head row's record with the
// change counter read. A posting that edits the document names
// that head (edit()), so that a change made on another workstation since
// the reading is refused under the journal's locks.
//   const StoredDocument day = StoredDocument::read(mov, key);
//   journal::PostedDocument d = day.edit();
//   d.removed = day.records();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/journal_gateway.h"
#include "platform/core/value.h"
#include "platform/dbf/work_area.h"

namespace kob::journal {

struct StoredDocument {
  std::vector<std::pair<uint32_t, common::JournalRecord>> rows;
  std::optional<std::pair<uint32_t, Value>> head;  // the head row's record and change counter

  // The rows stored under `key`; the table's order and place are put back.
  static StoredDocument read(dbf::WorkArea& mov, const std::string& key);
  // The key of the document a row belongs to: date + type + number, padded.
  static std::string keyOf(const common::JournalRecord& row);

  std::vector<uint32_t> records() const;
  // The stored head row; nothing without one.
  std::optional<common::JournalRecord> headRow() const;
  // A posted document editing this one: its head named when it has one.
  PostedDocument edit() const;
};

}  // namespace kob::journal
