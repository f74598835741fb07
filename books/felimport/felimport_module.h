// The import of received e-invoices into purchases: registers by name
// IMPORTFELA, DISPFAT, SELEZIONAFTELIMPORT, ESTRAIDAZIPSDI, GETMETADATI,
// CERCAFILEMETADATO and TRAVASAFTEL.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::felimport {

void registerFelImport(Runtime& rt);

}  // namespace kob::felimport
