// The functions of invoice registration, registered by name:
//   MEMAV, READFATT, PREPRIGAV, PREPRIGMAG, NATURATOCODIVA, NODUPFATT,
//   _CALCSCAD, SCORPORO, CLCIVA, TABCTRLVE, the grid's column functions,
//   GSTPNFATT, IMMTPNFT, PREPDOCE, MEMBIS, RESETCOLOR.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

void registerInvoices(Runtime& rt);

}  // namespace kob::invoices
