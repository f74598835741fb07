// PREPDOCM: the preparation function of the warehouse grid. At the start
// it selects `tmag` and totals it quietly. When the grid is confirmed the
// empty rows go and, unless the document is a closed order:
// - a note or order is saved (MEMAVM) with its transport data in the same
//   write; a refused save ends there and is told;
// - a goods invoice prepares its warehouse rows to be written with its
//   journal rows by the invoice's save, both or neither; for an existing
//   invoice whose stored journal part no longer matches, the question comes
//   first, and No leaves both tables as they were; the journal rows are
//   then built from the goods rows.
#pragma once

#include "books/common/outcome.h"
#include "books/journal/edit_rows.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

inline constexpr const char* kPartsDifferQuestion =
    "A causa delle variazioni inserite nel documento esistente,\n"
    "la scrittura di magazzino non quadra con quella di contabilit\xE0.\n\n"
    "Desideri comunque sovrascrivere il documento?";

class DocumentPrepare {
 public:
  static bool start(Runtime& rt);
  // The end of the grid; the outcome of the save (ok when nothing was due).
  static common::Outcome finish(Runtime& rt, const common::Confirm& confirm);
  // Whether an existing invoice's stored journal part differs from the
  // totals of the warehouse grid (MTOTFT, TOTAV).
  static bool journalPartDiffers(Runtime& rt, const journal::DocumentKey& key);
  // The empty rows of `tmag` removed.
  static void dropEmptyRows(Runtime& rt);
};

}  // namespace kob::warehouse
