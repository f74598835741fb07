// The functions of e-invoice generation reached by name:
//   FELNATURA(cRegime, cVatCode)   the nature of a VAT code (tabe "I" FILLER 7-11)
//   CAMPODECFEL(nValue)            a unit price or quantity as text
//   GETFATTURACOLLEGATA()          {type, number, year, date} of the first
//                                  linked invoice of the current register
//                                  record's invoice, read by its "/" separator
//   FTELPROTNEXT()                 the next ProgressivoInvio over both years
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

// {type (2), number (6 digits), year (4), date} of an IdDocumento and Data.
Value linkedInvoiceOf(const std::string& idDocumento, const std::string& isoDate);

void registerFpaFunctions(Runtime& rt);

}  // namespace kob::fatturapa
