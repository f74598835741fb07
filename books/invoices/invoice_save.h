// InvoiceSave (MEMAV): writes an invoice and the documents it generates as
// one posting of the journal's gateway (books/journal/journal_gateway.h),
// which checks, locks and writes it all or nothing (an invoice without VAT
// rows is never written, and the user is told):
//   - the invoice: a new one added (refused when its type and number are
//     taken under the locks); a stored one rewritten into its records in
//     order under the head's change counter read when it was opened
//     (refused when another workstation saved it meanwhile), further rows
//     added, records left over removed; the stored withholding row "B"
//     takes the new one or goes without a withholding (kept as it is when
//     the caller does not give the row);
//   - reverse charge / split payment: the linked documents removed and
//     written again with the same numbers, new numbers for a new link
//     (refused when another workstation took one before the write), or
//     removed when the invoice no longer needs them; nothing for documents
//     dated up to 2023;
//   - the withholding row B copied onto each payment of the invoice takes
//     the invoice's new withholding values;
//   - in the same write, as rows of other tables: the protocol counters of
//     the analytic codes of the VAT-analysis rows raised (LASTSCONTO follows
//     the last code once written), the warehouse rows of a goods invoice,
//     and for a purchase from a received e-invoice its register entry (kind
//     "A", next register number, the file compressed, its metadata file as
//     receipt "MT"): the purchase is not saved without it;
// and only after a successful write: the move of those files into
// "acquisti/acquisite/" and the attachment link. A frozen month, a closed
// year, the save lock not had refuse the save as the gateway says. A
// failed write is returned with its text (never passed to the error
// handler) and the rows it added are removed again (posting_undo.h). A
// failed save clears MPAGATO, so no payment is proposed for it. The save
// returns what the user is to be told; the screen shows it.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/invoices/invoice_model.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

struct ReceivedFile {
  std::string path;          // CFELXML: the file being registered
  std::string sdiNumber;     // MPROTSDI
  Date sentDate;             // MDACCO
  bool present() const { return !path.empty(); }
};

// The save's outcome: refused (MPAGATO cleared, the text ending with
// "Documento non memorizzato."), failed with the error the writer raised,
// or done with the note on the linked documents; then the record of the
// head row, its counter, the numbers of the generated documents and the
// outcome of the register entry of a received file.
struct SaveResult : common::Outcome {
  uint32_t head = 0;
  Value counter;
  std::string vr, p;  // numbers of the generated documents
  common::Outcome registered;
};

class InvoiceSave {
 public:
  // Shows nothing but the wait message; `regenerate` is asked whether a
  // missing linked VR document is written again (no when not given).
  static SaveResult save(Runtime& rt, const InvoiceHeader& header, const std::vector<VatLine>& lines,
                         const ReceivedFile& file = {}, const common::Confirm& regenerate = {});
  // The save as the invoice screen runs it: the question asked and the
  // outcomes shown in message boxes.
  static SaveResult saveOnScreen(Runtime& rt, const InvoiceHeader& header, const std::vector<VatLine>& lines,
                                 const ReceivedFile& file = {});
  // MEMAV over the editor's variables and the edit copy `tmov`.
  static bool saveCurrent(Runtime& rt);
  // The header and lines as the editor's variables and `tmov` hold them.
  static InvoiceHeader currentHeader(Runtime& rt);
  static std::vector<VatLine> currentLines(Runtime& rt);
};

}  // namespace kob::invoices
