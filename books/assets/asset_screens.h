// The maintenance screens of the menu "Ammortamenti": the assets
// (KOB_ANACESP), the categories (KOB_CATAMM), the standard descriptions
// (KOB_DESSTD), the custodians and locations (KOB_CONSEGN) and the
// disposals (KOB_DISCESP), each the master driver over its code form. In a
// definitive year (company setting "A101", DESCR position 4 "S") the asset
// data are read only: the private ADEF the forms read.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::assets {

void registerAssetScreens(Runtime& rt);

}  // namespace kob::assets
