// The look-ups of the asset forms: the depreciation types (LKPTIPAMM), the
// standard descriptions (LKPDESCR), the assets by code or name (LKPCSP), by
// protocol (LKPPRT) and by inventory number (LKPNINV, LKPNUMINV for the
// main items), and the purchase invoices an asset comes from (GETCSPPROT),
// whose facts are read from the invoice's rows.
#pragma once

#include <string>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

struct InvoiceFacts {
  std::string number;    // the protocol number
  Date date;
  std::string supplier;
  Cents cost;            // the total less its deductible VAT
};

// The purchase invoice whose head row `mov` stands on; `nonDeductible` is
// the account of the non-deductible VAT (automatic account "025").
InvoiceFacts invoiceFacts(dbf::WorkArea& mov, const std::string& nonDeductible);

void registerAssetLookups(Runtime& rt);

}  // namespace kob::assets
