// A category ("Q") or a custodian/location ("B") of the code table is
// deleted only when no asset uses it: an asset left with a missing code
// could no longer be saved, and the depreciation run would miss its rate.
// KOB_NOCSPTAB is the deletion condition of "vidcat" and "vidcns" (kind and
// code from COD), checked before the question and again after it.
#pragma once

#include <string>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

// How many assets of `csp` use the code `code` of `kind` ("Q" category,
// "B" custodian/location; any other kind: none).
int assetsUsing(dbf::WorkArea& csp, char kind, const std::string& code);

// The refusal of the deletion ("" when `count` is 0).
std::string inUseRefusal(char kind, const std::string& code, int count);

void registerCodeInUse(Runtime& rt);

}  // namespace kob::assets
