// DocumentSave: the save of one journal document into the open `mov`,
// as one unit of work through the all-or-nothing writer of the table layer
// (vorlan/data/document_writer.h).
//
// Order of work:
//  1. the whole `semnet` table is locked (saves are serialised across
//     workstations) and the named semaphore of `mov` taken;
//  2. the changes are gathered: the head row (a new one appended, an
//     existing one rewritten with its change counter advanced), the further
//     rows on the stored records in list order, then appended, the records
//     left on the list deleted, the withholding row B and the head's
//     invoice reference cleared when no row refers to the invoice any more,
//     the copies of the withholding rows B of the invoices a payment pays
//     appended, the opening-balance L rows rebuilt, the analytic protocol
//     counters of the code table raised;
//  3. the writer locks every record it changes (the table whole when rows
//     are added), then checks under the locks: a new document whose date +
//     type + number exists, or of an annual type whose type + number exists
//     with any date, is refused; an existing one is refused when its head
//     row's counter is no longer the one read when it was opened; so is a
//     save whose withholding row to copy is no longer there;
//  4. everything is written and flushed, every lock released.
// A refusal writes nothing; its outcome's text, for the user, ends with
// "Documento non memorizzato.". Nothing is shown but the wait message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/journal/edit_rows.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::journal {

// A copy of an invoice's withholding row B written with a payment: the
// record it is copied from (still a live B row under the locks, else the
// save is refused) and the fields of the new row.
struct WithholdingCopy {
  uint32_t source = 0;
  data::FieldValues fields;
};

struct DocumentWrite {
  DocumentKey key;
  std::vector<EditRow> rows;         // rows[0] is the head row
  bool exists = false;
  uint32_t head = 0;                 // record of the stored head row
  Value counter;                     // its change counter when read
  std::vector<uint32_t> records;     // further stored rows to rewrite, in order
  bool annual = true;
  bool withholdingAttached = false;  // ARITEN not empty
  std::vector<WithholdingCopy> withholdingCopies;  // appended after the rows
  bool openItems = false;            // company keeps open items (opening-balance rule off)
  std::string user;
};

class DocumentSave {
 public:
  // The save; ok when written. `counterAfter` receives the head row's
  // counter as stored at the end (also after a refused update).
  static common::Outcome write(Runtime& rt, const DocumentWrite& w, Value* counterAfter = nullptr);
  // The fields TRAVSPN writes for one row.
  static data::FieldValues rowFields(const DocumentKey& key, const EditRow& row, char letter,
                                     const std::string& user);
  // TRAVSPN: the row into the current, locked record of `mov`.
  static void writeRow(dbf::WorkArea& mov, const DocumentKey& key, const EditRow& row, char letter,
                       const std::string& user);
  // The row letter of row `index` of a document.
  static char letterOf(const EditRow& row, size_t index);
};

}  // namespace kob::journal
