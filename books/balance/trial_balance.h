// TrialBalance: the trial balance of a period of the current year
// (SITUAZIONECONTABILE), the journal rows of a stretch of dates added into
// `prs` (PROGSEQ) and a party's amounts added to its control account
// (AGGRIEPCF).
//
// Whole months frozen are read from `prg`; the other months (the first and
// last when the period starts or ends inside them, December in mode "S",
// every month in modes "T" and "W") from the journal. When the journal part
// does not balance to the cent the build fails: the alert says by how much,
// `prs` holds no period stamp (so no statement prints from it) and the
// callers stop.
#pragma once

#include <cstdint>
#include <string>

#include "books/balance/trial_sums.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::balance {

class TrialBalance {
 public:
  explicit TrialBalance(Runtime& rt) : rt_(rt) {}

  // SITUAZIONECONTABILE. Expects `tabe`, `mov`, `ana` and `prg` open (`prg`
  // exclusively); closes `prg` and leaves `prs` open exclusively and
  // selected. True when the table is complete.
  bool build(Date first, Date last, char mode);
  // PROGSEQ into the open `prs`: the rows dated from..to; the running
  // totals go on from the values given.
  bool addStretch(Date from, Date to, char mode, int64_t& debit, int64_t& credit);
  // AGGRIEPCF with `prs` on a customer or supplier record.
  bool addToControl();

  // The twelve month flags as the build uses them.
  static std::string monthFlags(const std::string& stored, Date first, Date last, char mode);

 private:
  // Adds the parties' amounts to their control accounts in `sums`.
  void addControls(TrialSums& sums);
  // The control account of a party; empty (after the stop box) when none.
  std::string controlAccount(const std::string& type, const std::string& code);
  bool imbalance(int64_t debit, int64_t credit);

  Runtime& rt_;
};

}  // namespace kob::balance
