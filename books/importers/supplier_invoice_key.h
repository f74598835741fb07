// A supplier's invoice already in the journal: order 7 of `mov` holds, for
// purchase head rows, the supplier's code, the invoice number field
// (NUMFAT, blank for imported rows), the supplier's number (NDOCUM) and the
// document date's year in two places, as Str(Year(ddocum) % 100, 2) writes
// it (" 5" for 2005).
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::importers {

std::string supplierInvoiceKey(const std::string& supplier, const std::string& number, Date docDate);

// Whether the open `mov` holds the key.
bool supplierInvoiceStored(Runtime& rt, const std::string& key);

}  // namespace kob::importers
