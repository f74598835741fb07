// ReceiptsInput: the daily receipts typed for a month, one journal document
// per day of a receipts type (class "P", one number per day, number = the
// day of the year in 6 digits, dated the day). Shows nothing.
//   The month's days with the amount of each day's document (its head row's
//   debit + credit), 0 when none.
//   Saving: for each day the document of that type and number is removed
//   when present and, with an amount above 0, written anew: head row "A" on
//   the cash account in debit and row "R" of the receipts customer in
//   credit, both "Incasso corrispettivi del giorno"; each day one posting
//   through the journal's gateway, which refuses a frozen month, a closed
//   year, a day's document changed on another workstation since it was
//   read or its number taken there meanwhile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/journal/journal_gateway.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

struct DayAmount {
  Date day;
  Cents amount;
};

struct InputSetup {
  std::string type;  // 2 characters
  std::string cashAccount, customer, user;
};

class ReceiptsInput {
 public:
  // Whether `type` is a receipts type: class "P", one number per day, not
  // "PX" or "VX" (`tabe` open).
  static bool receiptsType(Runtime& rt, const std::string& type);
  // Whether any receipts type exists.
  static bool anyReceiptsType(Runtime& rt);
  // With `mov` open.
  static std::vector<DayAmount> month(Runtime& rt, const std::string& type, int year, int month);
  // With `mov` and `tabe` open; the first failure stops and is returned.
  static common::Outcome save(Runtime& rt, const InputSetup& setup, const std::vector<DayAmount>& days);
  // The posting of one day: its stored document removed and, with an
  // amount above 0, written anew; nothing when there is nothing to do.
  static std::optional<journal::Posting> dayPosting(dbf::WorkArea& mov, const InputSetup& setup, const DayAmount& day);
  // The day's posting written; a refusal says which day was not saved.
  static common::Outcome writeDay(Runtime& rt, journal::Posting& posting, Date day);
};

}  // namespace kob::vat
