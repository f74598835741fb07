// IVPGENERA: the settlement communication of a final settlement, stored in
// the register `liq` (opened exclusively for the run) as one record per
// period and version: key = two-digit year + period (liq_period.h: the
// month, or the quarter's own code) + version "0".."9".
//
// The version: "0" for a new period; when the period's last record has no
// receipt and is not merged into a quarter, `overwrite` is asked whether to
// replace it (Yes keeps its version, No takes the next); otherwise the next.
// An eleventh version is refused. The figures come from the run's AIVA,
// MNIVAP, MNIVAAP, MNCREDIMP, MDATFIN and LTRIM; `notes` gets what the user
// is to read about the tax credits. Nothing is stored when the company's
// data are incomplete or the record cannot be locked.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class IvpGenerate {
 public:
  static common::Outcome run(Runtime& rt, const common::Confirm& overwrite, std::vector<std::string>& notes);
};

}  // namespace kob::vat
