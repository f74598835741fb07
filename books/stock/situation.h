// The stock situation of a period (SITUAZIONEMAGAZZINO): whole frozen
// months from `mrg`/`mrm`, the other days read from `mag`, party totals
// moved onto their linked accounts and article totals onto automatic
// account 002, into `mrs` and `mrd`; when the rows read balance, the
// period record of `mrs` and the valuation `mrt`. A situation that does not
// balance leaves `mrs` without its period record and `mrt` empty, so that
// no stale valuation is printed. Expects `tabe`, `ana`, `mag`, `mrg`,
// `mrm`, `mrs`, `mrd` and `mrt` open. Shows nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/stock/stock_sums.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

inline constexpr const char* kSituationTables =
    "semnet\xA7tabe\xA7pdc\xA7mag\xA7" "ana\xA7" "art\xA7*mrm\xA7*mrg\xA7*mrs\xA7*mrd\xA7*mrt";

struct SituationOutcome : common::Outcome {
  std::vector<std::string> notes;  // parties without a linked account
  bool unbalanced = false;
  Cents debit, credit;
};

class StockSituation {
 public:
  // `flags`: the twelve month flags ("N" open).
  static SituationOutcome build(Runtime& rt, Date from, Date to, const std::string& flags,
                                const std::function<void(Date)>& onDate = {});
  // AGGRIEPCFM and AGGRIEPMG over situation records: the totals of party
  // records (kinds C, F) for their linked accounts, of article records
  // (kind M) for automatic account 002, each keyed "G" + account; a party
  // without a linked account is named in `notes`.
  static std::map<AccountKey, StockAmounts> onAccounts(Runtime& rt, const std::map<AccountKey, StockAmounts>& records,
                                                      std::vector<std::string>& notes);
  // The text of the imbalance alert.
  static std::string unbalancedText(Runtime& rt, const SituationOutcome& o);
};

}  // namespace kob::stock
