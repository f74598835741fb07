// FTELGENERA(cType, cNumber, dDate, lSelfInvoice): the e-invoice of a
// registered sales document, or the self-invoice of a purchase, generated as
// the user's command does it; .T. when the invoice was stored, or when the
// action chosen for an invoice already issued was taken.
//
// FpaGenerate: the screen side of the generation. The writing is
// FpaIssue's (fpa_draft.h, fpa_issue.h), which shows nothing; this asks
// what the writing needs, tells its outcome once and then shows the stored
// invoice. Called by name, the user fills in the e-invoice data form first
// (fpa_form.h).
#pragma once

#include "books/fatturapa/fpa_issue.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

class FpaGenerate {
 public:
  // A business without PEC or recipient code is asked about (No focused);
  // the build's notices and the outcome are told; the stored invoice is
  // opened in the browser and, with the intermediary's account, the file
  // that will be sent (the signed one when signed) goes to its check
  // (SF_VALIDATE) once. With `ask`, as the user's command does it: an
  // invoice already issued first offers "Rigenera", "Visualizza", "Apri
  // allegati" and "Esci"; the data form "ftelet" is filled in before the
  // invoice is built (Esc stops); the stored invoice is signed by the
  // user's signing mode, and an unsigned invoice to a public administration
  // is warned of. True when the invoice was stored or the action chosen for
  // an issued one taken; `result`, when given, says what was written.
  static bool run(Runtime& rt, const IssueRequest& request, bool ask = false, IssueResult* result = nullptr);
};

void registerFpaGenerate(Runtime& rt);

}  // namespace kob::fatturapa
