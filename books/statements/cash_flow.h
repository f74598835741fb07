// The cash flow of a cash or bank account: each payment or collection of a
// period broken down into the accounts that the paid documents booked, in
// proportion to the part of the document that was paid. Read from the
// journal rows `mov` directly (the trial balance is not used).
//
// A payment whose invoice is not found is shown with its counterpart as
// booked, as a reference to a previous year's document is; the shares of one
// payment add up to it to the cent (the last line takes the remainder of the
// rounding), so that the lines of a cash account with its brought-forward
// line add up to its movements.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::statements {

// One line of a cash account's statement, as table `cflow` holds it.
struct FlowLine {
  std::string account;  // CODDEL: "G" + the cash account's code
  Date date;            // DATA, CAUS, NDOC: the payment document ("RIPOR." brought forward)
  std::string type, number;
  std::string cls, letter, kind, code, descr;  // CDOC, RIGA, CONTIP, CODICE, DESCR
  Date refDate;                                // DDOCUM, CDOCUM, NDOCUM
  std::string refType, refNumber;
  Cents debit, credit;  // as seen from the cash account (debit: money in)

  bool broughtForward() const { return number == "RIPOR."; }
};

// The line of the current record of `mov` or of `cflow` (same structure);
// CODDEL is the statement's account.
FlowLine flowLineOf(dbf::WorkArea& row);

// The codes of the cash accounts of the open `pdc` (6 significant
// characters, CFLOW "S"), in chart order.
std::vector<std::string> cashAccounts(dbf::WorkArea& pdc);

// The lines of the cash account `code` from `first` to `last` of `year`,
// read from the open `mov`.
std::vector<FlowLine> cashAccountLines(dbf::WorkArea& mov, const std::string& code, Date first, Date last, int year);

// The shares of `paid` over the amounts of a paid document, by the ratio
// paid / total, the last share taking the remainder of the rounding.
std::vector<Cents> paymentShares(const std::vector<Cents>& amounts, Cents paid);

}  // namespace kob::statements
