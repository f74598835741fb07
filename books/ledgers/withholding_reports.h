// The withholding reports over the journal's withholding rows "B": the
// periodic payments by tribute code, the control summary per party and
// tribute code (suppliers, or withholdings suffered from customers), the
// certificates per supplier and kind of income, and the IRAP due per party.
#pragma once

#include <string>
#include <vector>

#include "books/ledgers/withholding_rows.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

// The rows of payments (not openings) in the period that settle a purchase
// or an earlier year's invoice, in date order: those of the periodic
// payments and, over the year, of the certificates.
std::vector<WithholdingEntry> paidWithholdings(Runtime& rt, Date from, Date to);

// The lines of "sritpn": {date, document, invoice date, invoice, 1041,
// 1040, other, taxable, supplier}.
std::vector<Value> periodicLines(Runtime& rt, const std::vector<WithholdingEntry>& rows);

struct SummaryRequest {
  char side = 'A';  // 'A' suppliers, 'V' customers
  Date from, to;
  bool paidOnly = true;
};
// The lines of "ctrrtn": {kind, label, date, number, gross, contribution,
// taxable, withheld, social, 2% item, documented, flat rate, VAT}; kind "H"
// a party's heading, "S" a tribute code's, "D" a row, "T" a tribute code's
// total, "P" a party's total, "G" the grand total.
std::vector<Value> summaryLines(Runtime& rt, const SummaryRequest& r);

// The lines of "crtrtn", one group per supplier and kind of income (the
// first cell its key); only the supplier `code` when given.
std::vector<Value> certificateLines(Runtime& rt, int year, const std::string& code = "");

// The lines of "svirap": {code, name, gross since 1 January, gross of the
// period, IRAP at 8.5%}.
std::vector<Value> irapLines(Runtime& rt, Date from, Date to);

void periodicScreen(Runtime& rt);
void summaryScreen(Runtime& rt, char side);
void certificateScreen(Runtime& rt);
void irapScreen(Runtime& rt);

}  // namespace kob::ledgers
