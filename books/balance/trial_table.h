// The trial-balance work table `prs` ("prs" + company code in the company
// and year folder, one order CONTIP + CODICE + SCONTO) and what feeds it:
// the frozen monthly progressives `prg` and the journal rows `mov`.
//
// A complete table ends with the period stamp: a record with blank CONTIP,
// CODICE and SCONTO (so the first in key order) whose DARE and AVERE hold
// the period's first and last day as the number yyyymmdd; its ADARE the day
// the table was built (yyyymmdd), AAVERE the time (hhmm) and EDARE the mode
// of the build (1 "N" closing left out, 2 "S" closing included, 3 "T",
// 4 "W"; 0 in a table built before the stamp said so). The stamp is
// written last: a table without it (an unbalanced period, an interrupted
// build, a month frozen since) is not usable and no statement prints from
// it.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "books/balance/trial_sums.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::balance {

struct Period {
  Date first, last;
  // How the table was built: the mode letter (blank when not known), the
  // day and the time (hhmm).
  char mode = ' ';
  Date builtOn;
  int builtAt = 0;
};

// The stamp's number of a mode letter (0 for none of "NSTW") and back.
int modeNumber(char mode);
char modeLetter(int number);

class TrialTable {
 public:
  // Adds the progressives of `prg` of months first..last whose flag (the
  // twelve letters) is not "N"; total records ("000000") and type "D" are
  // left out.
  static void readFrozen(dbf::WorkArea& prg, int first, int last, const std::string& flags, TrialSums& sums);
  // Adds the journal rows of `mov` dated from..to; `onDate` is told each
  // new date of a counted row (for the wait window).
  static void readJournal(dbf::WorkArea& mov, Date from, Date to, TrialSums& sums,
                          const std::function<void(Date)>& onDate = {});
  // Replaces the records of `prs` with the entries; with a period, the
  // excess of every record and the stamp as well. False when a write fails.
  static bool write(dbf::WorkArea& prs, const TrialSums& sums, const std::optional<Period>& period);
  // Adds the entries into the records of `prs`, appending the missing ones.
  static bool merge(dbf::WorkArea& prs, const TrialSums& sums);
  // The period of the stamp; nothing when the table has none.
  static std::optional<Period> period(dbf::WorkArea& prs);
};

// The four amounts of the current record of `prg` or `prs` (ADARE, AAVERE,
// DARE, AVERE) at the cent.
TrialAmounts amountsOf(dbf::WorkArea& a);
// An amount field written from cents.
void putCents(dbf::WorkArea& a, std::string_view field, int64_t cents);

}  // namespace kob::balance
