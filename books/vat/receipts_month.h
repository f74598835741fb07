// The month's sales document of the imported receipts ("VX", number = the
// month as 6 digits, dated the month's last day): its earlier "J" rows and
// the run's summary added per device and VAT code, the old rows removed and
// the new ones written in one posting through the journal's gateway, which
// refuses it when the document was changed on another workstation since it
// was read, or its number taken there meanwhile: head row "A" of the
// receipts customer (debit = taxes + amounts), one "J" per device and code
// on the sales account (credit = amount, IVA = tax, DESCR "C" + customer),
// and a row "R" on the sales VAT account with the taxes. Shows nothing.
#pragma once

#include "books/common/outcome.h"
#include "books/journal/journal_gateway.h"
#include "books/vat/daily_closure.h"
#include "books/vat/receipts_import.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class ReceiptsMonth {
 public:
  // The posting and its write, with `mov` open.
  static common::Outcome rebuild(Runtime& rt, const ReceiptsSetup& setup, const ClosureSummary& run);
  // The stored document read and the posting that rebuilds it.
  static journal::Posting posting(dbf::WorkArea& mov, const ReceiptsSetup& setup, const ClosureSummary& run);
  // The posting written; a refusal says the month's document was not updated.
  static common::Outcome write(Runtime& rt, journal::Posting& posting);
  static Date lastDay(int year, int month);
};

}  // namespace kob::vat
