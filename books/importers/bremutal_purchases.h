// The purchase invoices of the client's other program ("mov.txt", fields
// between "*"): a header line "T*FF" and its "R" lines, the taxable totalled
// per VAT rate and the VAT of each rate computed once on its total. Each
// invoice becomes a purchase document: the supplier, one VAT row per rate
// on the purchases account and the VAT row. An invoice is refused whole
// when one of its rows is cut short, holds a taxable that is no number of
// cents or is negative, or was refused for its bytes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"

namespace kob::importers::bremutal {

// The purchases account every rate row is booked on.
inline constexpr std::string_view kPurchasesAccount = "510101";

struct PurchaseLookups {
  int year = 0;
  std::string vatAccount;  // the automatic account of VAT on purchases
  // The party map of the run: kind + the other program's code -> party code.
  std::map<std::string, std::string> parties;
  // An invoice of that supplier, number and year of its date is in the journal.
  std::function<bool(const std::string& supplier, const std::string& number, Date date)> invoiceExists;
};

ImportPlan readPurchases(const SourceFile& file, const PurchaseLookups& lookups);

}  // namespace kob::importers::bremutal
