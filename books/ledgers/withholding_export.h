// The certificates' export of the withholding taxes: one spreadsheet row per
// supplier and kind of income (authors' rights or professional fees) over
// the year's withholding rows "B" of payments (causal not BA) that settle a
// purchase invoice or an invoice of an earlier year. Suppliers are ordered by
// name and kept apart by code, so that namesakes get rows of their own.
#pragma once

#include <string>
#include <vector>

#include "books/ledgers/withholding_figures.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct CertificateRow {
  std::string code, name, name2, fiscalCode, vatNumber, person;
  bool authorsRights = false;
  ExportFigures figures;
};

// The supplier's names and codes from the open `ana`.
CertificateRow certificateSupplier(Runtime& rt, const std::string& code, bool authorsRights);

// Over the open `mov`, `tabe` and `ana`.
std::vector<CertificateRow> certificateRows(Runtime& rt, int year);

// PRG3735: the question, the rows and layout "exprtn" on the spreadsheet.
void exportCertificates(Runtime& rt);

}  // namespace kob::ledgers
