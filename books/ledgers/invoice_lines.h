// The lines of the invoice-total prints other than the list's own: one per
// document with its cost account's financing code ("venacq3"), one per
// document with the party's fiscal code and VAT number ("venacq4"), one per
// VAT-base row ("venacq5").
#pragma once

#include <string>
#include <vector>

#include "books/ledgers/invoice_totals.h"
#include "platform/core/value.h"

namespace kob::ledgers {

// venacq3: {date, "RICEVUTA", financing code, account name + description +
// party (92), amount}.
std::vector<Value> expenseLines(Runtime& rt, const std::vector<InvoiceDocument>& docs);

// venacq4: {date, type, number, party, fiscal code, VAT number, taxable,
// VAT, amount, progressive}.
std::vector<Value> partyLines(Runtime& rt, const std::vector<InvoiceDocument>& docs);

// venacq5: {date, type, number, party named in the row's DESCR, VAT code,
// taxable, VAT, taxable + VAT, progressive} for every "I" row of the
// documents asked for in the period.
std::vector<Value> vatRowLines(Runtime& rt, const InvoiceTotalsRequest& r);

// The project named on "venacq3": the description of the code-table record
// "L00" + the last character of the type.
std::string projectName(Runtime& rt, const std::string& type);

}  // namespace kob::ledgers
