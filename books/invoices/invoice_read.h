// InvoiceRead (READFATT): an invoice stored in `mov` read back as the editor
// holds it: the header (party, totals, payment code, destination, supplier
// number and date, description, due date, the head record, its change
// counter and the records of the other rows in MSTRREC order, withholding
// rows "B" (their records kept apart) and the reserved letters left out) and the VAT-analysis rows
// ("I"/"J") as grid lines. A purchase with a code whose third character is
// R, E or X had reverse-charge rows; a sale of a year after 2023 with "Y"
// had split-payment rows.
//
// The editor's side: load() also fills the edit copy `tmov` and the shared
// variables (MSTRREC, MRECTESTA, EDIREC, ACCESSNUM, MTOTFT, MSCONTO,
// MCODPAG, CNUMFAT, LREVCHARGE, LSPLITPMT, ESISTE).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/invoices/invoice_model.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

struct StoredInvoice {
  InvoiceHeader header;
  std::vector<VatLine> lines;
};

class InvoiceRead {
 public:
  static std::optional<StoredInvoice> read(Runtime& rt, const std::string& type, const std::string& number);
  // Fills `tmov` and the editor's variables; false when the invoice is not stored.
  static bool load(Runtime& rt, const std::string& type, const std::string& number);
};

}  // namespace kob::invoices
