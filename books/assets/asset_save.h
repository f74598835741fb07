// The saves of the asset master:
// - SALVAQUOTA (F10 of "vidcsp"): an asset in service before the current
//   year gets its earlier fund as a quota of the previous year, dated 31
//   December, once; a later change of that fund rewrites the quota made
//   from it (one whose amount is still the fund it was made from), never
//   a quota of a run; a chosen attachment is linked; then the form is saved;
// - DELECSP ("Elimina" of "vidcsp"): a main item with sub-items is kept;
//   otherwise, after the questions, the asset's quotas, its attachment and
//   the asset go in one write;
// - SALVACAT (F10 of "vidcat"): the category's coefficient and accounts
//   packed into FILLER, then the form is saved.
#pragma once

#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

struct PreviousQuota {
  std::string code;
  int year = 0;                  // the current year
  Date protocol, entry;
  Cents fund;                    // FONDINI as saved now
  std::optional<Cents> before;   // FONDINI as stored before (none: a new asset)
};

// The quota of the previous year written or corrected through the
// all-or-nothing writer (`sfa` open).
common::Outcome savePreviousQuota(Runtime& rt, const PreviousQuota& q);

// The asset `code` and what belongs to it deleted (`csp`, `sfa`, `all`
// open); `confirm` asks about an attachment. A refusal says why; a No
// gives a failure without a text.
common::Outcome deleteAsset(Runtime& rt, const std::string& code, const common::Confirm& confirm);

void registerAssetSaves(Runtime& rt);

}  // namespace kob::assets
