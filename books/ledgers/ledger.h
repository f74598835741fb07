// Ledger (MASTRINO): the journal rows of one account (type letter + code,
// optionally one sub-account) in date order through order 2 of `mov`, with
// debit, credit and running balance, optionally after the debit and credit
// carried forward from the rows before the from-date. Printed with layout
// "mastrin" (PRINTMASTR, the multiple ledger) or shown as a list.
//
// The privates of a run, read by the layout and the drill-down: TIPCON,
// CODCON, SOTCON, DESCON, RIPDA, RIPAV, RIPOR, WCOND ("same account, date
// not after ADATA"), FCOND (at least "mov->riga!='L'.and.mov->cdoc!='S'",
// plus the document class and the sub-account asked for) and SEGNO (the
// side of the account's settlements: "A" customers and chart accounts of
// kind "1", "D" suppliers and kind "2").
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct LedgerRequest {
  std::string account;     // type letter + code
  Date from, to;
  Value device = Value::text("*");
  bool print = false;
  std::string sub;         // blank: the whole account
  bool carry = false;      // "con riporti"
  std::string filter = "N";  // "N" none, else a document class
};

class Ledger {
 public:
  explicit Ledger(Runtime& rt) : rt_(rt) {}

  // Letter + the code's numeric value as 6 digits ("G1234" -> "G001234");
  // a code that is not a number is padded to 6.
  static std::string normalise(const std::string& account);
  // MASTRINO. True when rows were shown or printed.
  bool run(const LedgerRequest& r);

  // The description of the current `mov` row as the ledger shows it.
  static std::string rowDescription(Runtime& rt);
  // MARCAORFANI: "bb" for a row with no referenced document date whose
  // amount lies on the SEGNO side, else "".
  static std::string orphanMark(Runtime& rt);
  // PROGMASTR: appends to `def` the current row's record number and the
  // balance after it.
  static bool progMastr(Runtime& rt, double& balance);

 private:
  bool browse(const LedgerRequest& r, const std::string& title);
  Runtime& rt_;
};

}  // namespace kob::ledgers
