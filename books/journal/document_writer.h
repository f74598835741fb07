// DocumentWriter: writes one journal document into the open `mov` as one
// unit of work. The narrow entry through which every save of a plain
// document passes, so that it can move onto the shared all-or-nothing
// writer of the table layer unchanged for its callers.
//
// Order of work:
//  1. the whole `semnet` table is locked (saves are serialised across
//     workstations);
//  2. a new document of an annual type is refused when its type + number
//     exists in the year with any date; a new head row is appended under
//     ADDREC (key date + type + number), an existing one taken under UPDREC
//     with the change counter read when the document was opened;
//  3. every further record to rewrite is locked and every record to add is
//     appended (blank, locked) before any row is written: a lock or an
//     append that fails ends the save with nothing written (the blank
//     records are deleted again, the counter put back);
//  4. the rows are written (head row "A", description rows "D", others
//     "R"), the records left on the list are deleted, the withholding row
//     and the opening-balance rows are brought in line;
//  5. everything is flushed and every lock released.
// Every refusal is told to the user, ending with "Documento non memorizzato.".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/journal/edit_rows.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

struct DocumentWrite {
  DocumentKey key;
  std::vector<EditRow> rows;         // rows[0] is the head row
  bool exists = false;
  uint32_t head = 0;                 // record of the stored head row
  Value counter;                     // its change counter when read
  std::vector<uint32_t> records;     // further stored rows to rewrite, in order
  bool annual = true;
  bool withholdingAttached = false;  // ARITEN not empty
  bool openItems = false;            // company keeps open items (opening-balance rule off)
  std::string user;
};

class DocumentWriter {
 public:
  // The save; true when written. `counterAfter` receives the head row's
  // counter as stored at the end (also after a refused update).
  static bool write(Runtime& rt, const DocumentWrite& w, Value* counterAfter = nullptr);
  // TRAVSPN: the row into the current, locked record of `mov`.
  static void writeRow(dbf::WorkArea& mov, const DocumentKey& key, const EditRow& row, char letter,
                       const std::string& user);
  // The row letter of row `index` of a document.
  static char letterOf(const EditRow& row, size_t index);
};

}  // namespace kob::journal
