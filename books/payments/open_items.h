// OpenItems: the open items of customers and suppliers over the journal
// `mov`. There is no table of items: an item is a journal row and what is
// paid on it is computed from the rows that refer to it.
// An open item of a party (order mov2) is
//   - an open-item row L of an opening balance ("BA" or "AP"), keyed by its
//     reference (the invoice it came from);
//   - the head row of an invoice: class V for a customer, A or S for a
//     supplier;
//   - a row of a plain document (class P, type not BA, AP, W , WA, WC) on
//     the debit side for a customer or the credit side for a supplier that
//     refers to no document (an advance, a charge).
// paid (GETPAGAUT): DARE + AVERE + IVA of the rows in order mov5 with the
// item's key, L rows and the rows of the item's own document left out, to
// the cent. Every function puts back the table's filter, order and record.
#pragma once

#include <string>
#include <vector>

#include "books/common/open_item_key.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::payments {

struct OpenItem {
  books::OpenItemKey key;
  uint32_t record = 0;
  Date date;                  // of the row
  std::string type, number;   // of the row's document
  std::string vatCode;        // ALIQUO: "*" marks a withholding
  double amount = 0;          // DARE + AVERE
  double paid = 0;
  double residual() const;
};

class OpenItems {
 public:
  static double paid(Runtime& rt, const books::OpenItemKey& key);
  // PAGATO: what is paid on the item of the row where `mov` stands.
  static double paidOfRow(Runtime& rt, dbf::WorkArea& mov);
  // The item key of a row (its reference for BA and AP rows).
  static books::OpenItemKey keyOfRow(dbf::WorkArea& mov);
  // The open items of a party dated up to `upTo` (empty: every date); with
  // `anyPlainRow` a plain-document row counts whether or not it refers to a
  // document (the balance's rule).
  static std::vector<OpenItem> ofParty(Runtime& rt, const std::string& kind, const std::string& code, Date upTo = Date(),
                                       bool anyPlainRow = false);
  // Those not fully paid.
  static std::vector<OpenItem> unpaid(Runtime& rt, const std::string& kind, const std::string& code);
  // SALDOCLIFOR: the open balance of a party up to a date.
  static double balance(Runtime& rt, const std::string& kind, const std::string& code, Date upTo);
};

}  // namespace kob::payments
