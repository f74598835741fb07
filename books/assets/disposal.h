// The disposal of an asset ("Dismissione cespiti"): the date that stops its
// depreciation and its gain or loss, and the functions of the form "gesdis":
// - KOB_PLUSMIN (check of the disposal date and of the sale value): the
//   gain or loss shown again from the values typed;
// - KOB_SALVADIS (F10): the form saved, the end of the depreciation (DATFIN)
//   set to the disposal date when it is empty (or when an earlier save of
//   the disposal set it, so that a corrected date moves it too), the gain
//   or loss stored; a quota of the year already computed otherwise is told.
#pragma once

#include <optional>
#include <string>

#include "books/assets/quota_rule.h"
#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

struct DisposalFigures {
  Date end;          // the date that stops the depreciation
  Cents quota;       // the year's quota up to it (a run at the year's end)
  Cents fund;        // the fund after that quota
  Cents bookValue;   // cost - fund
  Cents gainOrLoss;  // sale value - book value: above 0 a gain, below a loss
};

// The figures of a disposal: `in` holds the asset's facts for the current
// year with its fund before the year and its category's coefficient; the
// depreciation ends on the asset's own end date when it has one, else on
// the disposal date.
DisposalFigures disposalFigures(QuotaInput in, Date disposal, Cents sale);

// The figures of the asset `code` (`csp`, `sfa` and `tabe` open) disposed
// on `disposal` for `sale`; a refusal says why they cannot be computed.
struct DisposalOutcome : common::Outcome {
  DisposalFigures figures;
  std::optional<Cents> storedQuota;  // the quota of the year a run already wrote
};
DisposalOutcome assetDisposal(Runtime& rt, const std::string& code, Date disposal, Cents sale);

void registerDisposal(Runtime& rt);

}  // namespace kob::assets
