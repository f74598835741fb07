// EinvoiceLent: the functions of the modules above the electronic invoices
// that they call, lent by each module when it registers (a service of the
// Runtime). An empty slot is a module not in the program.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::einvoice {

struct EinvoiceLent {
  LentFunction serviceValidation;  // the intermediary module: checks an invoice file with its web service
};

}  // namespace kob::einvoice
