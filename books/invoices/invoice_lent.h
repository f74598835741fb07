// InvoiceLent: the functions of the modules above the invoices that the
// invoice editor calls, lent by each module when it registers (a service of
// the Runtime). An empty slot is a module not in the program.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::invoices {

struct InvoiceLent {
  LentFunction withholdingForm;  // the withholding module: the withholding form over the editor's variables
  LentFunction withholdingRow;   // the withholding module: the B row as {field, value} pairs
  LentFunction withholdingRead;  // the withholding module: its variables from a stored B row
  LentFunction paidAmount;       // the payments module: what was paid on an open item
  LentFunction metadataFile;     // the received invoices import: the metadata file beside an invoice
};

}  // namespace kob::invoices
