// Removal and in-place rewriting of stored documents in the current
// movement table (`mov`, or `mag`):
// - DELAUTPN (key: date as year-month-day + type + number): every row of
//   the document has its identity (DATA, CAUS, CDOC, NDOC, RIGA) blanked
//   and is deleted, as one write of the all-or-nothing writer: when a row
//   cannot be locked nothing is removed and the outcome says so. The rows
//   of `mov` go through the journal's gateway, with its rules (a frozen
//   month, a closed year refuse). The table's order is put back.
// - NEXRECPN: the next record of the list MSTRREC, taken off the list and
//   locked; with the list used up, a blank record appended and locked.
// - DELREMAININGRECS: deletes the records left on a list, all or none.
#pragma once

#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::journal {

class DocumentRemoval {
 public:
  // The rows of the document of `key` (date + type + number) in the
  // current area removed; the text of a refusal says the document was not.
  static common::Outcome removeDocument(Runtime& rt, std::string_view key);
  static bool nextRecord(Runtime& rt);
  // The records of the list deleted from the current area.
  static common::Outcome deleteRemaining(Runtime& rt, const std::string& list);
  // Adds to `doc` the removal of record `recno` of `alias`: its identity
  // blanked, then the deleted mark.
  static void addRemoval(data::Document& doc, std::string_view alias, uint32_t recno);
};

}  // namespace kob::journal
