// PaymentCheck (PAGATANELPERIODO): whether the item of the current journal
// row was collected or paid within the period MDATINI..MDATFIN, for the
// suspended sales and the cash-basis registers.
//
// Invoice rows ("A", "I", "J"): the item is the invoice's causal + number +
// date + party (for a VAT row the party in DESCR 1-7); its payments are the
// rows of order 5 (CDOCUM + NDOCUM + DDOCUM + CONTIP + CODICE), taken in the
// order of their dates whatever the order they were entered in. The first
// payment dated before the period makes the answer false; otherwise a
// payment in the period makes it true; later payments do not count.
// Opening memo rows ("L") refer to an invoice of an earlier year (its causal
// and number at DESCR 6-13, its date dd/mm/yyyy at DESCR 19-28): true when
// the first payment of that invoice in this year falls in the period; when
// the previous year was on the cash basis too, an invoice not collected
// within 365 days of its date counts as collected then.
//
// The descriptor (32 characters): invoice date (yyyymmdd), type (2), number
// (6), payment date (yyyymmdd), payment causal (2), payment number (6).
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::vat {

// The earlier invoice an opening memo row refers to, and the key of its
// item in order 5 (type + number + date + party).
struct MemoReference {
  std::string type, number;
  Date date;
  std::string item;
};

struct PaymentAnswer {
  bool inPeriod = false;
  std::string descriptor;
};

class PaymentCheck {
 public:
  // `previousCash`: the previous year was on the cash basis as well;
  // `previousPaid`: the earlier invoice of an "L" row was paid in the
  // previous year (read from that year's journal by the caller).
  static PaymentAnswer check(dbf::WorkArea& mov, Date first, Date last, bool previousCash = false,
                             bool previousPaid = false);
  // The invoice referred to by the current row, an opening memo row.
  static MemoReference memoReference(dbf::WorkArea& mov);
  // Whether `journal` (another year's, say) holds a payment of `item`,
  // memo rows left out; its order and record are put back.
  static bool hasPayment(dbf::WorkArea& journal, const std::string& item);
};

}  // namespace kob::vat
