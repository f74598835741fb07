// FTELGENERA(cType, cNumber, dDate, lSelfInvoice): the e-invoice of a
// registered sales document, or the self-invoice of a purchase. The source
// is read from the journal (fpa_reader.h); a document that already has an
// issued invoice keeps its ProgressivoInvio, note, detail and stamp duty; one
// already sent is generated again only when the exchange system refused it,
// under the next free number (the refused record stays). The file
// "IT<VAT number>_<number>.xml" is written to the company's e-invoice folder
// in every case, for inspection; only a file without problems is stored in
// the register and shown. Problems are shown one message each. Called by
// name, the user fills in the e-invoice data form first (fpa_form.h).
#pragma once

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

struct GenerateOutcome {
  bool ran = false;    // false: stopped before the document was built
  bool valid = false;  // no problem: stored in the register
  std::string path;    // the file written
  std::vector<std::string> problems;
};

class FpaGenerate {
 public:
  // `show`: open the stored file in the browser (not for batch work).
  // `ask`: as the user's command does it: an invoice already issued first
  // offers "Rigenera", "Visualizza", "Apri allegati" and "Esci"; the data
  // form "ftelet" is filled in before the document is built (Esc stops);
  // the stored invoice is signed by the user's signing mode (an unsigned
  // invoice to a public administration is warned of). With the
  // intermediary's account the file that will be sent (the signed one when
  // signed) goes to its check (SF_VALIDATE) once.
  static GenerateOutcome run(Runtime& rt, const std::string& type, const std::string& number, const Date& date,
                             bool selfInvoice, bool show = true, bool ask = false);
};

void registerFpaGenerate(Runtime& rt);

}  // namespace kob::fatturapa
