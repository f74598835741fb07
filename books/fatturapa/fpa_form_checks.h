// The checks of the e-invoice data form, by name. The document they check is
// the journal entry's (MTDOC type, MNDOC number, MDATA date); the field's
// value is `_VAR` and a check that changes it writes it back there.
//   CTRLTIPDOCFEL()  the kind begins a row of TAB_TD; from 2021 a deferred
//                    invoice is made TD24, a type with negated amounts TD04,
//                    a self-invoice type sets the conditions (FEL_CPAG) to
//                    TP00; otherwise TD04 is refused
//   CTRLPROTFEL()    a ProgressivoInvio above zero, made five digits; one in
//                    the register is refused once the invoice was sent, the
//                    first free number offered after a rejection ("NS"), and
//                    one of another document taken only when confirmed
//   ISFTDIFF(cType, cNumber, dDate)  with the warehouse enabled (MAGA) and
//                    `mag` open, some "J" row carries a delivery-note date
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

inline constexpr const char* kProtocolRejected =
    "Impossibile assegnare un numero di protocollo gi\xE0 utilizzato\nse sono presenti ricevute di invio e/o di "
    "esito.\n\nDesideri utilizzare il primo numero\ndi protocollo disponibile?";
inline constexpr const char* kProtocolSent = "La fattura risulta gi\xE0 correttamente inviata.\n\nImpossibile procedere al reinvio.";

// ISFTDIFF.
bool isDeferredInvoice(Runtime& rt, const std::string& type, const std::string& number, const Date& date);

void registerFpaFormChecks(Runtime& rt);

}  // namespace kob::fatturapa
