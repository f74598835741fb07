// The schedule of issued bank receipts (M_PRG573): one line per instalment
// of each issued invoice of a range, sorted by due date, printed with the
// layout "listrb".
#pragma once

#include <string>
#include <vector>

#include "books/bank/riba_issue.h"

namespace kob::bank {

struct RibaScheduleLine {
  Date due;
  std::string text;  // due date, document, its date and debtor
  Cents amount;
};

struct RibaSchedule : common::Outcome {
  std::vector<RibaScheduleLine> lines;
};

// The instalments of `invoices` sorted by due date.
RibaSchedule ribaSchedule(Runtime& rt, const std::vector<RibaInvoice>& invoices);

void registerRibaSchedule(Runtime& rt);

}  // namespace kob::bank
