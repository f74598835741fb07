// The month's sales document of the imported receipts ("VX", number = the
// month as 6 digits, dated the month's last day): its earlier "J" rows and
// the run's summary added per device and VAT code, the old rows removed and
// the new ones written in one all-or-nothing write: head row "A" of the
// receipts customer (debit = taxes + amounts), one "J" per device and code
// on the sales account (credit = amount, IVA = tax, DESCR "C" + customer),
// and a row "R" on the sales VAT account with the taxes. Shows nothing.
#pragma once

#include "books/common/outcome.h"
#include "books/vat/daily_closure.h"
#include "books/vat/receipts_import.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class ReceiptsMonth {
 public:
  static common::Outcome rebuild(Runtime& rt, const ReceiptsSetup& setup, const ClosureSummary& run);
  static Date lastDay(int year, int month);
};

}  // namespace kob::vat
