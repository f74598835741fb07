// The header of an invoice edited again from its VAT grid:
//   KOB_TESTAFATT  F8 "Testa fattura" of the grid: refused while the
//                  document has warehouse rows; otherwise the grid ends
//                  (its rows kept in the edit copy) asking for the header;
//   HeaderReedit::run  the form "bismove" (sales) or "bismoaq"
//                  (purchases) over the values already typed; the grid
//                  opens again afterwards;
//   MEMBIS         F10 of those forms: every field valid, the fields into
//                  the editor's variables and the rows built again
//                  (PREPRIGAV over the edit copy `tmov`, PREPRIGMAG for the
//                  warehouse grid); true, so that the form ends.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

class HeaderReedit {
 public:
  // Whether the grid ended asking for the header (KOB_TESTAFATT).
  static bool requested(Runtime& rt);
  static void clearRequest(Runtime& rt);
  static void run(Runtime& rt);
};

void registerHeaderReedit(Runtime& rt);

}  // namespace kob::invoices
