// Closing: the closing entries of the year on 31 December (type "BC"),
// from the monthly progressives `prg`, and the deletion of the opening or
// closing entries (KILLBABC).
//
// Every check runs before anything is written: the automatic accounts U014
// and U016, no closing yet (nor a second-series "WC" one when the launcher
// started the program), every month frozen, the progressives square. The
// closing documents are then written in one all-or-nothing write.
#pragma once

#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::yearend {

struct ClosingTotals {
  Cents debit, credit, excessDebit, excessCredit, balanceSheet, incomeStatement;
};

class Closing {
 public:
  Closing(Runtime& rt, bool launcher) : rt_(rt), launcher_(launcher) {}

  // PRG243 without its screens: `totals` gets the text of the totals box
  // and whether the progressives square; when they do, it answers whether
  // to go on (false: nothing written, the outcome says so). On success the
  // outcome names the documents written.
  common::Outcome run(const std::function<bool(const std::string& box, bool squared)>& totals);
  // CONTOPATR over the open `pdc`.
  static bool balanceSheetAccount(Runtime& rt, const std::string& kind, const std::string& code);
  // The second-series closing into "WC" 000001 on the open `mov`, then
  // December's progressives recomputed (CHIUDIW).
  common::Outcome closeSecondSeries(const std::string& u014);
  // KILLBABC after the question: the opening (1 January, "BA") or closing
  // (31 December, "BC") rows deleted in one write.
  common::Outcome removeEntries(bool opening);
  // The text of the totals box.
  static std::string totalsText(Runtime& rt, const ClosingTotals& t);

 private:
  // The rows of "WC" 000001: per account the balance of the rows of types
  // holding "W" (rows B, D, H, L, P out) closed against `u014`.
  std::vector<common::JournalRecord> secondSeriesRows(const std::string& u014);
  common::Outcome recomputeDecember();

  Runtime& rt_;
  bool launcher_;
};

}  // namespace kob::yearend
