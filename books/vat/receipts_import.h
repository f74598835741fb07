// ReceiptsImport: the daily closures of telematic cash registers booked in
// the journal, for one month of the company. Shows nothing.
//   Each accepted closure goes into the day's receipts document (type "PX",
//   class "P", number = the day of the year in 6 digits, dated the day): the
//   head row "A" of the receipts customer gets the closure's total added to
//   its credit (or is written), and a row "R" on the cash account, sub-account
//   the device's last 6 characters, carries it in debit with the device,
//   time and "<" + progressive + ">". Each closure is one posting through
//   the journal's gateway; a closure it refuses (frozen month, the day's
//   document changed or its number taken on another workstation since it
//   was read, the journal's lock held elsewhere) is counted as discarded
//   with the reason.
//   A closure already in the journal (same cash row) is skipped.
//   The month's sales document ("VX", number = the month, dated the month's
//   last day) is rewritten from its own earlier "J" rows plus the run's
//   closures, one "J" per device and VAT code, and a row "R" on the sales VAT
//   account (automatic account 005) with the tax, so that it balances.
// A frozen month or a closed year is refused before any closure is read,
// by the rules the gateway applies to each posting.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "books/common/outcome.h"
#include "books/journal/journal_gateway.h"
#include "books/vat/daily_closure.h"
#include "books/vat/zip_entries.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

inline constexpr const char* kDayReceiptsType = "PX";
inline constexpr const char* kMonthSalesType = "VX";

struct ReceiptsSetup {
  int year = 0, month = 0;
  std::string vatNumber;  // the company's
  std::string cashAccount, customer, salesAccount, vatAccount, user;
};

struct ReceiptsCounts {
  int found = 0, otherMerchant = 0, otherMonth = 0, already = 0, zero = 0, processed = 0;
  int discarded() const { return found - otherMerchant - otherMonth - already - zero - processed; }
};

struct ReceiptsResult : common::Outcome {
  ReceiptsCounts counts;
  std::vector<std::string> problems;  // why each discarded closure was not written
};

class ReceiptsImport {
 public:
  using NatureCode = std::function<std::string(const std::string& nature)>;
  ReceiptsImport(Runtime& rt, ReceiptsSetup setup, NatureCode natureCode)
      : rt_(rt), setup_(std::move(setup)), natureCode_(std::move(natureCode)) {}

  // With `mov` and `tabe` open (`semnet` too when the program runs).
  ReceiptsResult run(const std::vector<ZipEntry>& files);

  // The "PX" and "VX" document types written into `tabe` when missing.
  static common::Outcome ensureTypes(Runtime& rt);
  // The day of the year as 6 digits.
  static std::string dayNumber(Date day);
  // The text of the final report.
  static std::string report(const ReceiptsCounts& counts);
  // Whether `month` is frozen (`tabe` open): the gateway's rule, asked
  // before a run so that a long import is not read for nothing.
  static bool monthFrozen(Runtime& rt, int month);
  // The posting of one closure (`mov` open): the day's document written
  // with its head row, or its stored head row's credit raised by the
  // closure's total; the cash row added.
  journal::Posting dayPosting(dbf::WorkArea& mov, const DailyClosure& c) const;
  // One posting of the receipts through the journal's gateway, all or
  // nothing; a lock held elsewhere is given up after 2 seconds, unasked.
  static common::Outcome post(Runtime& rt, journal::Posting& posting);

 private:
  // Why no closure of the run can be written; empty when they can.
  std::string refusedRun();
  bool imported(const DailyClosure& c);
  std::string writeDay(const DailyClosure& c);

  Runtime& rt_;
  ReceiptsSetup setup_;
  NatureCode natureCode_;
};

}  // namespace kob::vat
