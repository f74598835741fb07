// YearWrite: one generated document (or one deletion) of the year-end as
// one posting through the journal's gateway: the journal rows removed,
// rewritten and added, and, in the same write, the progressives `prg` of
// every frozen month the rows fall in kept as the month freeze stores them.
// A year whose closing exists takes only the closing's own writes.
//
// A write that cannot be made leaves the journal and `prg` as they were;
// the outcome's text names the step.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/yearend/year_rows.h"
#include "platform/lang/runtime.h"

namespace kob::yearend {

// The documents of `rows` in the order they come, for the message that ends
// a step: "BC 000030, BC 000040 del 31/12/2025" (the date after each when
// they differ); "" when there are none.
std::string documentList(const std::vector<JournalRecord>& rows);

class YearWrite {
 public:
  // `step`: what the user reads the failure under ("Chiusura contabile").
  YearWrite(Runtime& rt, std::string step) : rt_(rt), step_(std::move(step)) {}

  void remove(const StoredRow& row) { removed_.push_back(row); }
  void removeAll(const std::vector<StoredRow>& rows) { removed_.insert(removed_.end(), rows.begin(), rows.end()); }
  void add(JournalRecord row) { added_.push_back(std::move(row)); }
  void addAll(const std::vector<JournalRecord>& rows) { added_.insert(added_.end(), rows.begin(), rows.end()); }
  // The stored row rewritten as `now`.
  void rewrite(const StoredRow& row, JournalRecord now) { rewritten_.push_back({row, std::move(now)}); }
  bool empty() const { return removed_.empty() && added_.empty() && rewritten_.empty(); }
  // The year's closing itself, or its removal: written in a closed year.
  YearWrite& closing() {
    closing_ = true;
    return *this;
  }

  // The write on the open `mov` (and `tabe`; `prg` opened when a frozen
  // month needs it).
  common::Outcome write();
  // The new documents in the order they were added, for the message that
  // ends a step: "BC 000030, BC 000040 del 31/12/2025" (the date after each
  // when they differ); "" when none.
  std::string addedDocuments() const { return documentList(added_); }
  // The same for the documents of the rows removed.
  std::string removedDocuments() const;
  const std::vector<JournalRecord>& added() const { return added_; }

 private:
  struct Rewrite {
    StoredRow before;
    JournalRecord now;
  };
  Runtime& rt_;
  std::string step_;
  std::vector<StoredRow> removed_;
  std::vector<JournalRecord> added_;
  std::vector<Rewrite> rewritten_;
  bool closing_ = false;
};

}  // namespace kob::yearend
