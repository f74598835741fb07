// Opening: the opening entries of the year on 1 January (type "BA"), read
// from the previous year's closing ("BC") in the company folder of the year
// before. Balance-sheet accounts are opened by balance (900050 assets,
// 900060 liabilities); customers and suppliers by balance (900030, 900040)
// or, when the company keeps open items, item by item: every unpaid item
// of the previous year becomes an open-item row "L" of an opening document
// of its party, and a party whose items do not add up to its closing
// balance gets a balancing opening entry for the difference.
//
// Every check runs before the earlier automatic opening (numbers above
// 900000) is deleted; each document is written all-or-nothing, with the
// progressives of a frozen January.
#pragma once

#include <string>
#include <vector>

#include "books/common/book_data.h"
#include "books/common/open_item_key.h"
#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::yearend {

// An item of the previous year still to carry.
struct CarriedItem {
  const books::BookRow* row = nullptr;
  books::OpenItemKey key;
  Cents residual;
};

class Opening {
 public:
  explicit Opening(Runtime& rt, common::Confirm confirm) : rt_(rt), confirm_(std::move(confirm)) {}

  // PRG241 without its screens. `report` receives the path of the report
  // of open items when one was written.
  common::Outcome run(std::string* report = nullptr);

  // CTRLRESID, SALDODOC and GETPAGAME over the previous year's rows.
  static bool qualifies(const books::BookRow& r);
  static books::OpenItemKey itemKey(const books::BookRow& r);
  static Cents paidOn(const std::vector<books::BookRow>& rows, const books::OpenItemKey& key, const books::BookRow& item);
  static Cents residual(const std::vector<books::BookRow>& rows, const books::BookRow& item);

 private:
  Runtime& rt_;
  common::Confirm confirm_;
};

}  // namespace kob::yearend
