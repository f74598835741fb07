// Adjusting: the adjusting entries of the year at a date of the year, each
// a journal document of type "ZA" with a fixed number, so that running a
// step again replaces its earlier entry (the user confirms first):
//   000003  the non-deductible VAT moved to the accounts it belongs to;
//   000004  the profit or loss of the year;
//   000005  the revenues whose VAT is suspended and not yet collected.
// Each step opens its tables and closes them at the end; the earlier entry
// and the new one are each written all-or-nothing (with the progressives of
// a frozen month). Nothing is shown: the outcome says what happened.
#pragma once

#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::yearend {

class Adjusting {
 public:
  Adjusting(Runtime& rt, Date date, common::Confirm confirm) : rt_(rt), date_(date), confirm_(std::move(confirm)) {}

  common::Outcome nonDeductibleVat();   // KOB_GIRAINDETR
  common::Outcome suspendedRevenues();  // KOB_GIRASOSPESI
  common::Outcome result();             // KOB_RILEVAUTILE

 private:
  // The earlier document of the number: kept (false) when the user says
  // No; removed when `now` (its own write) else left to the caller.
  bool replaceEarlier(const char* number, const char* question, class YearWrite& write, bool now,
                      common::Outcome& failed);
  std::string dateText() const;
  // The refusal of a step in a year whose closing exists; nothing when open.
  std::optional<common::Outcome> closedYear(const char* step);
  // What a step that moves rows names: its words, automatic account (code
  // and label), document number and the words of its overwrite question.
  struct Step {
    const char* name;
    const char* account;
    const char* label;
    const char* number;
    const char* what;
  };
  // The checks and the earlier document of a step: an outcome to stop
  // with, nothing to go on (the automatic account in `account`).
  std::optional<common::Outcome> prepare(const Step& step, bool tablesOpen, class YearWrite& write, std::string& account);

  Runtime& rt_;
  Date date_;
  common::Confirm confirm_;
};

}  // namespace kob::yearend
