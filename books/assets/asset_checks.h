// The checks of the asset form "vidcsp", each a rule over values (tested as
// such) and the function the form calls by name:
// - KOB_CTRLCOSTO: the historical cost above 0, a negative one refused by
//   name;
// - CALCSTOR: cost, deductible percentage and non-depreciable part kept
//   together; the depreciable value is cost - non-depreciable part; a cost
//   of 0 leaves the percentage as it is;
// - CTRLNUMINV: the sub-number of an inventory number, unique, its main
//   item ("001") existing first;
// - DISPAMMCONTI: a sub-item takes its main item's category; the category's
//   accounts shown (_PREAGGPDC);
// - CTRLTIPAMM: the depreciation type, "P" only for an entry into service
//   of the current year in a company that is not a natural person.
// FOND0101 gives the fund of the current asset before the current year.
#pragma once

#include <string>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

enum class CostField { Cost, Percent, NonDepreciable };

struct CostParts {
  Cents cost;
  double percent = 100;
  Cents nonDepreciable;
  Cents depreciable;
};

CostParts recalcCost(CostParts p, CostField edited);

struct InventoryCheck {
  bool ok = false;
  std::string sub;      // zero-padded to 3 digits ("001" after a missing main item)
  std::string message;  // the refusal to show, "" for none
};

// The sub-number `sub` of `inventory` for the asset `ownCode`, over `csp`.
InventoryCheck checkInventory(dbf::WorkArea& csp, const std::string& inventory, const std::string& sub,
                              const std::string& ownCode);
// The category of an item: its main item's for a sub-number above "001"
// (when the main item exists), else `typed`.
std::string itemCategory(dbf::WorkArea& csp, const std::string& inventory, const std::string& sub,
                         const std::string& typed);
// Why a historical cost is refused ("" when it is not).
std::string costRefusal(Cents cost);
// Why a depreciation type is refused ("" when it is not).
std::string typeRefusal(char type, Date entry, int year, bool naturalPerson);

// The category's three accounts (asset, expense, fund) with their names
// shown in the three display fields after the category's field of the
// running form.
void showCategoryAccounts(Runtime& rt, const std::string& category);

void registerAssetChecks(Runtime& rt);

}  // namespace kob::assets
