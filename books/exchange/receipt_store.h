// ReceiptStore: an SdI receipt (or the metadata file of a received
// invoice) stored against its register entry. The bytes go compressed into
// the memo of the kind's slot (RICINV/TIPINV for RC, NS, MC, MT;
// RICESITO/TIPESI for NE, DT, AT); for issued invoices the register also
// takes, when they are still empty, PROTSDI (the receipt's
// IdentificativoSdI) and DTRASM (the date of its DataOraRicezione). The
// record is written through the all-or-nothing writer (a record held by
// another workstation refused without asking). The writers return their
// outcome and show nothing.
//
// By name: FTELSTORERICEVUTA(cTipo, cProtInv, cKind, cData [, lOverwrite])
// finds the record tipo + protinv of the open register `fel` and stores the
// receipt; .T. when it was stored, .F. when the record holds one already
// (and lOverwrite is not .T.) or on failure (after the message).
#pragma once

#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class ReceiptStore {
 public:
  // The slot of `kind` of the current record already holds a receipt.
  static bool holds(dbf::WorkArea& fel, std::string_view kind);
  // Refused when the kind is unknown, there is no current record or the
  // bytes are not a readable XML document.
  static common::Outcome check(dbf::WorkArea& fel, std::string_view kind, std::string_view bytes);
  // Stores the receipt on the current record, over one already there;
  // refused as check() says, or when the record cannot be locked or written.
  static common::Outcome store(Runtime& rt, dbf::WorkArea& fel, std::string_view kind, std::string_view bytes,
                               bool fillSdi);
  // A signed invoice, as file `name`, in place of the current record's file.
  static common::Outcome storeSigned(Runtime& rt, dbf::WorkArea& fel, const std::string& name,
                                     std::string_view bytes);
};

void registerReceiptStore(Runtime& rt);

}  // namespace kob::exchange
