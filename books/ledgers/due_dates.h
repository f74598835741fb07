// The due-date schedule of customers or suppliers: every outstanding
// instalment of their open items, by due date. An item is an opening memo
// row L (BA, AP) or an invoice of the party's side due from the first date
// on, with something still open (IMPPARTITA). Its amount is split over the
// due dates of its payment code (GETSCADPAG) from its date; an opening item
// takes code, date and amount from the invoice of the previous year.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

// IMPPARTITA: debit + credit of the current row of `row` less what is paid
// on its item; nothing when the paid amount cannot be read.
std::optional<Cents> openAmount(Runtime& rt, dbf::WorkArea& row);

struct DueInstalment {
  Date due;
  Cents amount;
  std::string paymentCode;  // 3 characters
  std::string alias;        // the table of the head row copied: "mov" or "omov"
  uint32_t recno = 0;
};

struct DueSchedule : common::Outcome {
  std::vector<DueInstalment> instalments;  // by due date, none after the last date
  bool previousYearMissing = false;        // opening items dated by their opening row
  std::vector<std::string> stops;          // items left out, said to the user
};

// Over the open `mov` (and `omov`, the previous year's journal, when open).
DueSchedule dueSchedule(Runtime& rt, const std::string& party, Date from, Date to);

// SCADENZARIO: the form "fromdt", the schedule and layout "scaden".
void dueDateScreen(Runtime& rt, const std::string& party);

}  // namespace kob::ledgers
