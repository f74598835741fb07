// Registration of the fixed-asset functions by name.
#include "books/assets/assets_module.h"

#include "books/assets/asset_card.h"
#include "books/assets/asset_checks.h"
#include "books/assets/asset_lookups.h"
#include "books/assets/asset_register.h"
#include "books/assets/asset_save.h"
#include "books/assets/asset_screens.h"
#include "books/assets/asset_summary.h"
#include "books/assets/code_in_use.h"
#include "books/assets/assets_names.h"
#include "books/assets/disposal.h"
#include "books/assets/run_screen.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

namespace {

// Passes the first argument only when it is a non-empty date. No argument, a value that is not a
// date and an empty date all give the same run without a date.
Value fnAmmCiv(Runtime& rt, Args& a) {
  runDepreciation(rt, a.size() > 0 && a[0].isDate() && !a[0].asDate().empty() ? std::optional<Date>(a[0].asDate())
                                                                             : std::nullopt);
  return Value();
}

}  // namespace

// Registers KOB_AMMCIV through the names constant, so it uses the same string as the modules that
// call it, then registers each part of the module.
void registerAssets(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kAmmCiv, fnAmmCiv);
  registerAssetChecks(rt);
  registerAssetSaves(rt);
  registerAssetLookups(rt);
  registerAssetScreens(rt);
  registerDisposal(rt);
  registerCodeInUse(rt);
  registerAssetCard(rt);
  registerAssetRegister(rt);
  registerAssetSummary(rt);
}

}  // namespace kob::assets
