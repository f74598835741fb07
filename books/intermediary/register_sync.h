// RegisterSync (FTELSYNCREG): brings the receipts of the invoices sent
// through the intermediary into the e-invoice register `fel`. For every "V"
// record with an intermediary identifier (IDFT) that lacks its delivery
// receipt (TIPINV not "RC", "NS" or "MC"), or, for an invoice to a public
// administration (FormatoTrasmissione FPA12), its outcome receipt (TIPESI
// empty), the service is asked for the receipts: "RC", "NS", "MC" go into
// RICINV/TIPINV, "NE", "DT", "AT" into RICESITO/TIPESI, compressed, through
// the register's receipt store (FTELSTORERICEVUTA, by name) when it is
// there; the first receipt gives PROTSDI, DTRASM and NOMEFILE. Then the
// service is asked for the issued invoice and its signed copy, when it has
// one, goes into FILEXML compressed. A failed call changes nothing of its
// record and the next record is tried; the record's own fields are written
// by the all-or-nothing writer.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::intermediary {

class RegisterSync {
 public:
  // The number of records that got receipts; the outcome is told to the
  // user. -1 when the register cannot be opened.
  static int run(Runtime& rt);
};

}  // namespace kob::intermediary
