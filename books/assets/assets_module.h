// The fixed-asset module: registers by name the functions of its menu,
// forms and layouts.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::assets {

void registerAssets(Runtime& rt);

}  // namespace kob::assets
