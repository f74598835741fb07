// The rules of the cost-centre prints: the date an expense belongs to and
// where the protocol numbering of the printed rows has a gap.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace kob::ledgers {

// CDCDATA: journal documents (class "P" of the head row) by their date;
// invoices by the supplier's document date of the head row, or by the
// document's own date when it has none (a sales invoice).
Date costCentreDate(std::string_view headClass, Date documentDate, Date supplierDocumentDate);

// For each printed protocol, in print order, whether a gap line goes before
// it: the expectation starts from the first printed protocol, grows by one
// after each row, and restarts from a protocol that differs from it; a
// protocol repeated from the row before is no gap.
std::vector<bool> protocolGaps(const std::vector<int>& protocols);

}  // namespace kob::ledgers
