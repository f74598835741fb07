// WithholdingForm: the functions of the withholding form "vriten" over the
// shared variables of the invoice editor (DOCRIT, CODRIT, LORDO, INPS4,
// RIMB2, RIMBFORF, RIMBDOCUM, MALIQ, MIVA, MALRIT, PERCIRPEF, RITACC,
// RITINPS). A value being typed in the form wins over the variable.
// - refresh (AGGTOTRIT): the INPS or ENASARCO withholding proposed when
//   empty, and the totals the form shows: RITTOTALE, RITIMPIVA (tax code
//   1040 only), RITIMPONIB, RITNETTO.
// - vatRate (_CLCIVARIT): the VAT rate must be a VAT code; a sale of kind
//   "D", of a customer in regime RF19 or of a flat-rate company loses its
//   withholding (and with "F" its VAT); otherwise the VAT is recomputed
//   when it differs by more than a cent.
// - proposeVat (_CLCRI): an empty VAT of kind "S" is proposed.
// - withholdingRate (_CLCRR): the withholding recomputed when it differs
//   by more than a cent.
// - pickKind (LKPRITEN): the look-up over TAB_RT.
// - proposeDefaults: while no fee is typed, the values the form opens
//   with: tax code 1040 when empty, the percentage subject to income tax
//   the kind proposes (75 for "D", else 100), and on a new document of a
//   company without the flat-rate scheme VAT rate 22 and withholding rate
//   20 (0 for a private-person party) when empty.
// - run: the form "vriten" over the variables (declared by the caller),
//   shown until it is accepted: true with F10, false with F3 ("Cancella
//   ritenuta", which sets DOCRIT to "N"); Esc shows it again.
// - dropWithholding (KOB_CANCRIT): F3 of the form.
// - assign: the values into the variables (already declared by the caller)
//   with the widths the form's fields take from them.
#pragma once

#include "books/withholding/withholding_amounts.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::withholding {

class WithholdingForm {
 public:
  static WithholdingValues read(Runtime& rt);
  static void declare(PrivateScope& scope, const WithholdingValues& v);
  static void assign(Runtime& rt, const WithholdingValues& v);
  static void proposeDefaults(Runtime& rt, WithholdingValues& v);
  static bool refresh(Runtime& rt);
  static bool vatRate(Runtime& rt);
  static bool proposeVat(Runtime& rt);
  static bool withholdingRate(Runtime& rt);
  static bool pickKind(Runtime& rt);
  static bool run(Runtime& rt);
  static bool dropWithholding(Runtime& rt);
  // Whether the company keeps the flat-rate VAT scheme (setting A102 "F").
  static bool flatRateCompany(Runtime& rt);
};

}  // namespace kob::withholding
