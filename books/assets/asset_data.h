// What the fixed-asset tables hold, read typed: the category of the code
// table (`tabe` "Q" + code: the name in DESCR, the coefficient and three
// accounts packed in FILLER), the facts of an asset of `csp` for its quota,
// and the fund of its quotas (`sfa`) before a year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/assets/quota_rule.h"
#include "platform/core/cents.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

inline constexpr char kCategoryKind = 'Q';
inline constexpr char kDescriptionKind = 'D';
inline constexpr char kCustodianKind = 'B';

struct Category {
  std::string code;  // 3
  std::string name;
  double coefficient = 0;
  std::string assetAccount, expenseAccount, fundAccount;  // 6 each
};

// The category of a record's DESCR and FILLER.
Category categoryOf(std::string code, const std::string& descr, const std::string& filler);
// FILLER of a category: the coefficient as 5 characters with 2 decimals,
// then the three accounts.
std::string categoryFiller(double coefficient, const std::string& asset, const std::string& expense,
                           const std::string& fund);
// The coefficient as the prints show it (6 characters, blank without a category).
std::string coefficientText(const std::optional<Category>& c);

// Whether the year's depreciation is definitive (company setting "A101",
// DESCR position 4 "S"): the asset data are then read only.
bool definitiveYear(Runtime& rt);
// The category `code` of the open `tabe`; nothing when missing.
std::optional<Category> findCategory(Runtime& rt, std::string_view code);

// Account `n` (1 asset, 2 expense, 3 fund) of a category + " " + its name
// in the open chart `pdc`; "" without the category.
std::string categoryAccountLine(Runtime& rt, std::string_view category, int n);

// FOND0101: the sum of the quotas of `code` for the years up to `year` - 1,
// the table's place kept.
Cents fundBefore(dbf::WorkArea& sfa, std::string_view code, int year);

// The facts of the current asset of `csp` for the quota of `year`.
QuotaInput quotaInputOf(dbf::WorkArea& csp, int year);

// Cents as the value of a 13.2 field.
Value amountValue(Cents c);

}  // namespace kob::assets
