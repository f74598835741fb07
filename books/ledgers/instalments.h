// The outstanding instalments of an open item for the due-date schedule.
// The item's amount is split over its due dates (amount / count at the
// cent, the last date taking what is left); what is already paid settles the
// earliest instalments first, and the first one still open shows what is
// left of it. The instalments returned always add up to the open amount.
// Credit notes and overpaid items work on absolute values; the sign of the
// open amount is put back on every instalment.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/cents.h"

namespace kob::ledgers {

struct Instalments {
  size_t firstDate = 0;        // the index of the first due date still open
  std::vector<Cents> amounts;  // one per due date from firstDate on
};

// `amount`: the item's debit + credit; `open`: what is still to pay on it
// (IMPPARTITA); `dates`: how many due dates the payment method gives.
Instalments splitOpenAmount(Cents amount, Cents open, size_t dates);

}  // namespace kob::ledgers
