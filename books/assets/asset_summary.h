// KOB_STXCAT: the year's summaries of the depreciable assets, by category
// (layout "stregbs": one line per asset, a bold total per category and the
// grand total) and by depreciation expense account (layout "stregbc": one
// line per account, categories sharing an account summed, and the grand
// total). Per asset: the cost net of the disposed cost, the year's quota,
// the fund before the year (net of the disposed fund when disposed in an
// earlier year), the disposed fund of a disposal of the year (negative),
// the fund at the end of the year and the residual.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

struct SummaryAmounts {
  Cents cost, quota, previous, disposed, fund, residual;
  SummaryAmounts& operator+=(const SummaryAmounts& o);
};

struct SummaryLine {
  char kind = 'A';  // 'A' an asset or an account, 'T' a category's total, 'G' the grand total
  std::string text;
  SummaryAmounts amounts;
};

// The lines by category and by expense account from the open `csp`, `sfa`,
// `tabe` and `pdc`; both empty without assets.
std::vector<SummaryLine> summaryByCategory(Runtime& rt, int year);
std::vector<SummaryLine> summaryByAccount(Runtime& rt, int year);

// Prints both summaries to `device` (files `file` + "_cat" and `file` +
// "_conti" for a file device); false when a print did not end well.
bool printSummaries(Runtime& rt, const Value& device, const std::string& file);

void registerAssetSummary(Runtime& rt);

}  // namespace kob::assets
