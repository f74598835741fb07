// RowPreparation (PREPRIGAV): what happens between the header of an invoice
// and its VAT grid:
//   - a withholding kind other than "N" runs the withholding form (by name,
//     VRITEN: true when accepted, false when the withholding was cancelled);
//     accepted, the header total becomes gross + refunds + VAT +
//     contributions; cancelled, the kind becomes "N" and the amounts 0;
//   - a received e-invoice in OFEL (a simplified one forces DOCMAG "N")
//     gives the rows of its body number `body` (1 when not given) on the
//     supplier's counterpart account, or automatic account 004;
//   - DOCMAG "S" hands the header to the warehouse editor (PREPRIGMAG) and
//     its grid (by name); while the warehouse grid is not available the
//     user is told and the VAT grid takes the rows;
//   - otherwise the rows in the edit copy stay as they are.
// False when the rows cannot be prepared (the reason was shown).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

class RowPreparation {
 public:
  static bool prepare(Runtime& rt, size_t body);
};

void registerRowPreparation(Runtime& rt);

}  // namespace kob::invoices
