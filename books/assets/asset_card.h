// SCHEDA: the card of one asset, layout "stsche": its quotas year by year
// up to the current year, each with the fund accumulated so far, the
// residual value and the rate over the depreciable value (blank when that
// value is 0). The first row of an asset in service before its first quota
// covers the years carried ("Anno 2019->2022   "). The card has six rows:
// with more quotas the last six are shown, the first of them covering the
// years before it. An asset without quotas prints no card.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

inline constexpr size_t kCardRows = 6;

struct CardRow {
  std::string label;  // 18 characters
  std::string rate;   // "@E 999.99", blank when the depreciable value is 0
  Cents quota, fund, residual;
};

// The rows of the card of `code` (its quotas in `sfa`).
std::vector<CardRow> cardRows(dbf::WorkArea& sfa, const std::string& code, int entryYear, Cents depreciable,
                              int year);
// The rate of a quota over the depreciable value as the prints show it.
std::string rateText(Cents quota, Cents depreciable);
// The year a card or register counts from: of the entry into service, else
// of the protocol.
int cardEntryYear(dbf::WorkArea& csp);

// Prints the card of the asset `csp` stands on to `device` (`file` for a
// file device, empty: a temporary name); `sfa`, `tabe` and `ana` open.
// False when it has no quota or the print failed.
bool printCard(Runtime& rt, const Value& device, const std::string& file);

void registerAssetCard(Runtime& rt);

}  // namespace kob::assets
