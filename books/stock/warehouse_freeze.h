// The warehouse side of freezing a month (CONGELAMAG): the month's rows of
// `mag`, counted as the stock situation counts them, summed once into the
// monthly progressives `mrg` (per kind, code and sub-account) and `mrm`
// (per article and party) with their month total records (code "000000"),
// replacing what the month had there, in one write. An unbalanced month
// writes nothing and leaves the month without progressives. Expects `tabe`,
// `mag`, `mrg` and `mrm` open.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

struct FreezeOutcome : common::Outcome {
  bool unbalanced = false;
  Cents debit, credit;
};

class WarehouseFreeze {
 public:
  static FreezeOutcome freeze(Runtime& rt, int year, int month);
  // The month's records of `mrg` and `mrm` removed in one write.
  static common::Outcome remove(Runtime& rt, int month);
  static std::string unbalancedText(Runtime& rt, const FreezeOutcome& o);
};

}  // namespace kob::stock
