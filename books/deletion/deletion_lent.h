// DeletionLent: the functions of the modules above the deletion module that
// it calls, lent by each module when it registers (a service of the
// Runtime). An empty slot is a module not in the program.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::deletion {

struct DeletionLent {
  LentFunction metadataFile;  // the received invoices import: the metadata file beside an invoice
};

}  // namespace kob::deletion
