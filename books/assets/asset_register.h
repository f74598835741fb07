// KOB_STACSP: the register of depreciable assets, layout "regcsp": one
// group per inventory number (its items summed: cost net of disposals,
// depreciable value), the block of each item printed inside the group's
// header through STAMPASUBINV, then one line per year with the items'
// quotas summed, the fund accumulated, the residual and the rate (blank
// when the depreciable value is 0).
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

struct RegisterLine {
  std::string inventory, period, rate, category, coefficient, type;
  Cents quota, fund, residual, cost, depreciable;
};

// The lines of the register from the open `csp`, `sfa` and `tabe`.
std::vector<RegisterLine> registerLines(Runtime& rt, int year);

// Prints the register to `device` (`file` for a file device).
bool printRegister(Runtime& rt, const Value& device, const std::string& file);

void registerAssetRegister(Runtime& rt);

}  // namespace kob::assets
