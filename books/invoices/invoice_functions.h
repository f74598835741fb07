// The functions of invoice registration, registered by name:
//   MEMAV, READFATT, PREPRIGAV, NATURATOCODIVA, NODUPFATT, _CALCSCAD,
//   SCORPORO, CLCIVA, TABCTRLVE, GSTPNFATT.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::invoices {

void registerInvoiceFunctions(Runtime& rt);

}  // namespace kob::invoices
