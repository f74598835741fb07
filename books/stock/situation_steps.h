// The steps of the stock situation offered by name, over the situation
// tables as they stand: PROGSEQM adds the counted rows of a period of
// `mag` to `mrs` and `mrd`; AGGRIEPCFM and AGGRIEPMG add the current party
// or article record of `mrs` to its account record; RIMFINALI values every
// record of `mrt`. They share the situation's own reading, moving and
// valuation. Expect the situation tables open (kSituationTables); show
// nothing.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/stock/stock_sums.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

struct StepOutcome : common::Outcome {
  std::vector<std::string> notes;  // parties without a linked account
  int64_t debit = 0, credit = 0;   // of the rows read, in cents
};

class SituationSteps {
 public:
  // The rows dated from..to (to empty: the last day of from's month).
  static StepOutcome addPeriod(Runtime& rt, Date from, Date to);
  // The current record of `mrs`, when its kind is one of `kinds`, onto its
  // account record.
  static StepOutcome moveCurrent(Runtime& rt, const std::string& kinds);
  // QFIN, MEDIO, FIFO and LIFO of every record of `mrt`.
  static StepOutcome valueAll(Runtime& rt);
};

}  // namespace kob::stock
