// DocumentDeletion (DELMVPN, Shift+F3 in the journal grid and the VAT grid):
// deletes the document being edited (MDATA, MTDOC, MNDOC, MCLASDOC) with
// what derives from it, as one all-or-nothing write under the save lock:
//   - the documents that refer to it (payments, settlements), asked once;
//   - for a purchase tied to reverse-charge documents, its "VR" and "P";
//   - its attachment record (asked, with No stopping everything);
//   - its e-invoice register entry (a purchase always, a sale only when no
//     receipt is stored), whose files go back to the exchange folder first,
//     and its e-order register entry with its files.
// Refused with a message, changing nothing: a document read-only (frozen
// month, generated document); a referring document in a frozen month; a
// payment that also settles items other than those being deleted (its
// removal would leave it unbalanced); a row that cannot be locked.
// Returns true when the grid is to be left (also when the deletion is not
// confirmed), false when nothing happened.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::deletion {

class DocumentDeletion {
 public:
  static bool run(Runtime& rt);
};

}  // namespace kob::deletion
