// ReceiptStore: an SdI receipt (or the metadata file of a received
// invoice) stored against its register entry. The bytes go compressed into
// the memo of the kind's slot (RICINV/TIPINV for RC, NS, MC, MT;
// RICESITO/TIPESI for NE, DT, AT); for issued invoices the register also
// takes, when they are still empty, PROTSDI (the receipt's
// IdentificativoSdI) and DTRASM (the date of its DataOraRicezione). The
// record is written under a record lock unless the register is open for
// exclusive use.
//
// By name: FTELSTORERICEVUTA(cTipo, cProtInv, cKind, cData [, lOverwrite])
// finds the record tipo + protinv of the open register `fel` and stores the
// receipt; .T. when it was stored, .F. when the record holds one already
// (and lOverwrite is not .T.) or on failure (after the message).
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class ReceiptStore {
 public:
  enum class Result { kStored, kKept, kFailed };

  // The slot of `kind` of the current record already holds a receipt.
  static bool holds(dbf::WorkArea& fel, std::string_view kind);
  // Stores the receipt on the current record; kKept when the slot is taken
  // and `overwrite` is false; kFailed with `problem` in Italian when the
  // kind is unknown, the bytes are not a readable XML document or the
  // record cannot be written.
  static Result store(Runtime& rt, dbf::WorkArea& fel, std::string_view kind, std::string_view bytes, bool fillSdi,
                      bool overwrite, std::string& problem);
};

void registerReceiptStore(Runtime& rt);

}  // namespace kob::exchange
