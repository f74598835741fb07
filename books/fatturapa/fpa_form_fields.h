// The functions behind the fields of the e-invoice data form "ftelet", by
// name (the variables are those of fpa_form.h; `_VAR` is the field's value
// and a check that changes it writes it back there):
//   GETFELDATA()          "Copia da documento": empty, or a document type
//                         and number whose last issued invoice is copied
//                         into the form (FELREADGETS); the field is emptied
//   FELREADGETS()         the current register record's note, detail, stamp
//                         duty and, from its XML, reason, kind, order or
//                         contract, payment, attachment, IBAN, BIC and the
//                         linked invoice put into the form's fields (the
//                         ProgressivoInvio, sending date, amount and
//                         administration reference are kept)
//   KOB_FELNUOVA()        the document has no issued invoice yet
//   KOB_FELCTRLTIPFT()    "B" or "C"; "B" not for a private person (kind
//                         "P"), "C" only for kinds "P" and "F"
//   KOB_FELCTRLPAG()      empty when the conditions are empty or TP00, else
//                         MP01 to MP23
//   KOB_FELIBANAZ()       the company's IBAN (A101 FILLER 1-27)
//   KOB_FELCTRLIBAN()     conditions TP00, an empty IBAN, or the IBAN of one
//                         of the company's bank accounts (code table "N")
//   KOB_FELCTRLTIPLINK()  the linked invoice's type: empty or of class "V"
//   KOB_FELCTRLNUMLINK()  its number: empty, or non-zero, made six digits,
//                         and for the current year a document of the journal
//   KOB_FELCTRLAFN()      the file to attach: empty, or the base name of a
//                         file in the folder of files to attach
//   KOB_FELCTRLADF()      a file to attach has a description and a
//                         description has a file
#pragma once

#include "platform/lang/runtime.h"

namespace kob::fatturapa {

inline constexpr const char* kDescriptionWithoutFile = "\xC8 presente una descrizione\nma manca l'allegato";

void registerFpaFormFields(Runtime& rt);

}  // namespace kob::fatturapa
