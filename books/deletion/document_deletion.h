// DocumentDeletion: the writing part of deleting the document being edited
// (DELMVPN, Shift+F3 in the journal grid and the VAT grid; its screen is
// deletion_screen.h). It removes, as one posting through the journal's
// gateway, the document with what derives from it:
//   - the documents that refer to it (payments, settlements), asked once;
//   - an invoice's rows in the warehouse and its transport data, also when
//     the company keeps no warehouse (with the warehouse kept, the question
//     whether the delivery notes it came from are to be restored);
//   - for a purchase tied to reverse-charge documents, its "VR" and "P";
//   - its attachment record (asked, with No stopping everything);
//   - its e-invoice register entry (a purchase always, a sale only when no
//     receipt is stored), whose files go back to the exchange folder under
//     the locks, right before the rows are removed, and come back out when
//     the removal fails; and its e-order register entry with its files.
// Refused, changing nothing: a document read-only (the editor's flag, a
// frozen month, a generated document); a referring document in a frozen
// month; a payment that also settles items other than those being deleted
// (its removal would leave it unbalanced); whatever the gateway refuses (a
// closed year, the save lock or a row held by another workstation).
//
// Nothing is shown: the questions go through the Confirm passed in, the
// outcome goes back to the screen. The lock's wait asks only when the
// request's writer options say so.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "books/deletion/deletion_documents.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document_writer.h"

namespace kob::deletion {

// The document to delete, as the editor holds it.
struct DeletionRequest {
  Doc doc;
  std::string cls;              // the editor's class (MCLASDOC)
  bool readOnly = false;        // the editor holds it read-only (MDOCGELATO)
  data::WriterOptions options;  // how the locks are waited for
};

class DocumentDeletion {
 public:
  // The request of the document being edited (MDATA, MTDOC, MNDOC,
  // MCLASDOC, MDOCGELATO).
  static DeletionRequest editing(Runtime& rt);
  // Whether the document can be deleted, before anything is asked: refused
  // with nothing to tell when it is not stored, with "Documento congelato"
  // when it is read-only.
  static common::Outcome check(Runtime& rt, const DeletionRequest& request);
  // The deletion once confirmed, with `mov` open. Done, its note naming the
  // reverse-charge documents removed with it when there were some; refused
  // with the reason ("Documento non cancellato: ..."), or with nothing to
  // tell when a question was answered No.
  static common::Outcome remove(Runtime& rt, const DeletionRequest& request, const common::Confirm& confirm);
};

}  // namespace kob::deletion
