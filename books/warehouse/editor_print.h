// The prints the document editors start: a goods received note, delivery
// note or sales invoice just saved with F9, and the delivery notes a stored sales invoice
// came from (F6 of its header), rebuilt from the invoice's rows.
#pragma once

#include "books/common/outcome.h"
#include "books/journal/edit_rows.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

inline constexpr const char* kNoOriginNotes = "Non trovate bolle da cui deriva questo documento.";

class EditorPrint {
 public:
  // Classes C and S: the note with its transport data ("aft" for type
  // "SD", else "ddt"); class V: the invoice, deferred ("fda") when its rows
  // came from delivery notes, else accompanying ("fta") when it has
  // transport data, else immediate ("fti"); on the device asked. Other
  // classes print nothing.
  static void savedDocument(Runtime& rt, const journal::DocumentKey& key);
  // PRINTBOLTRASF: the delivery notes of the stored invoice of the editor's
  // variables, each as it stood, to one PDF per note type; refused with
  // kNoOriginNotes when no row of it came from a note. Nothing is written:
  // a note without transport data prints the starting values.
  static common::Outcome originNotes(Runtime& rt);
};

}  // namespace kob::warehouse
