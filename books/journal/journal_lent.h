// JournalLent: the functions of the modules above the journal that it calls,
// lent by each module when it registers (a service of the Runtime). An empty
// slot is a module not in the program: the journal says so in Italian.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::journal {

struct JournalLent {
  LentFunction withholdingCopy;   // the withholding module: the copy of a withholding row for a payment
  LentFunction automaticPayment;  // the payments module: prepares the automatic payment of an invoice
  LentFunction invoiceEditor;     // the invoices module: the editor of the documents of class V and A
  LentFunction vatTotals;         // the invoices module: shows the totals of the VAT grid
  LentFunction warehouseFreeze;   // the stock module: freezes the warehouse progressives of a month
};

}  // namespace kob::journal
