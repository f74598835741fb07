// The due dates of a payment code (code-table record "P" + code): base "2"
// in FILLER 1 counts from the end of the month, FILLER 2-4 are the days
// between instalments, FILLER 5 their number. Without the record or its
// instalments the date itself is the one due date.
#pragma once

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

struct PaymentTerms {
  bool monthEnd = false;
  int days = 0;
  int instalments = 0;
};

// The terms a payment record's FILLER gives.
PaymentTerms termsOf(const std::string& filler);
// The dates the terms give from `date`, in order.
std::vector<Date> dueDates(const PaymentTerms& terms, Date date);
// The due dates of payment code `code` (blank: "001") of the open `tabe`.
std::vector<Date> dueDates(Runtime& rt, const std::string& code, Date date);

}  // namespace kob::warehouse
