// The plan of the client dump, made against the open tables (`ana`, `mov`,
// `tabe`, `com`): first its parties, found by VAT number or fiscal code and
// changed, or added under the dump's code (the next free code when another
// party holds it); then its purchase invoices, sales invoices and VAT-free
// sales documents, each booked on the party the first pass found for the
// dump's code. A VAT-free document is booked on the customer with the
// supplier's VAT number or fiscal code, made from the supplier's record
// when there is none. Only documents of the current year are taken; the
// others, and every line that cannot be read, are refused with their line.
#pragma once

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/nafta_rows.h"
#include "books/importers/party_book.h"

namespace kob::importers {

struct NaftaSetup {
  NaftaAccounts accounts;
  std::string customerLedger, supplierLedger;
  std::vector<VatRateCode> vatCodes;
};

// The automatic accounts and VAT codes of the company; refused, naming the
// automatic account, when one is missing.
Result<NaftaSetup> naftaSetup(Runtime& rt);

ImportPlan planNafta(const ImportContext& ctx, const SourceFile& source, const NaftaSetup& setup, PartyBook& parties);

}  // namespace kob::importers
