// EditorState: the invoice being edited as the shared variables of the
// document form and of the invoice editor describe it: MDATA, MTDOC, MNDOC,
// MCLASDOC, ESISTE, EDIREC, ACCESSNUM, MSTRREC (the journal's), the header
// fields MCODICE (party), MDESCR, MTOTFT, DOCRIT, MSCONTO and MCODPAG
// (sales), MDDOCUM and CNUMFAT (purchases), MDSCADE, the flags
// LREVCHARGE/LSPLITPMT and the received file CFELXML, MPROTSDI, MDACCO; the
// grid rows come from the edit copy `tmov`.
#pragma once

#include <vector>

#include "books/invoices/invoice_model.h"
#include "books/invoices/invoice_save.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

class EditorState {
 public:
  static InvoiceHeader header(Runtime& rt);
  static std::vector<VatLine> lines(Runtime& rt);
  static ReceivedFile receivedFile(Runtime& rt);
};

}  // namespace kob::invoices
