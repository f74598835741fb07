// Removal and in-place rewriting of stored documents in the current
// movement table (`mov`, or `mag`):
// - DELAUTPN (key: date as year-month-day + type + number): every row of
//   the document is locked first; when one cannot be locked nothing is
//   removed, the locks taken are released and the user is told. Otherwise
//   each row has its identity (DATA, CAUS, CDOC, NDOC, RIGA) blanked and is
//   deleted. The table's order is put back.
// - NEXRECPN: the next record of the list MSTRREC, taken off the list and
//   locked; with the list used up, a blank record appended and locked.
// - DELREMAININGRECS: deletes, each under its record lock, the records left
//   on a list.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::journal {

class DocumentRemoval {
 public:
  static bool removeDocument(Runtime& rt, std::string_view key);
  static bool nextRecord(Runtime& rt);
  static bool deleteRemaining(Runtime& rt, const std::string& list);
};

}  // namespace kob::journal
