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

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "books/common/book_data.h"
#include "books/common/open_item_key.h"
#include "books/common/outcome.h"
#include "books/yearend/carry.h"
#include "platform/lang/runtime.h"

namespace kob::yearend {

// The rows of a year that refer to an item (rows "L" left out), by the
// item's reference and account code: GETPAGAME's sums without a pass over
// the year for each item.
class Payments {
 public:
  explicit Payments(const std::vector<books::BookRow>& rows);
  // DARE + AVERE + VAT of the rows referring to `reference` (type + number
  // + date) on account `code`, those of document `except` (type + number +
  // date) left out.
  Cents paid(const std::string& reference, const std::string& code, const std::string& except = "") const;

 private:
  std::map<std::string, std::vector<std::pair<std::string, Cents>>> byItem_;
};

class Opening {
 public:
  // `launcher`: the program was started by the launcher, so the second
  // series of the previous year ("WC") is opened into "WA" 999999 too.
  Opening(Runtime& rt, common::Confirm confirm, bool launcher = false)
      : rt_(rt), confirm_(std::move(confirm)), launcher_(launcher) {}

  // PRG241 without its screens. `report` receives the text of the report
  // of open items when there is one (what was carried with a warning, the
  // items no longer carried, the documents balanced); the screen keeps it
  // for the user.
  common::Outcome run(std::string* report = nullptr);

  // CTRLRESID, SALDODOC and GETPAGAME over the previous year's rows.
  static bool qualifies(const books::BookRow& r);
  static Cents paidOn(const Payments& payments, const books::OpenItemKey& key, const books::BookRow& item);
  static Cents residual(const Payments& payments, const books::BookRow& item);
  // The items of the previous year still to carry, by party (kind + code):
  // qualifying rows with a residual that no row "L" of this year's open
  // `mov` refers to yet; `kind` "C" or "F" keeps one kind, "" both.
  static std::map<std::string, std::vector<CarriedItem>> itemsToCarry(Runtime& rt, const books::BookData& prev,
                                                                      const std::string& kind = "");

  // QUADRABA for every customer and supplier of the previous year's closing
  // (or only `only`, kind + code): a balancing opening entry where this
  // year's rows "L" do not add up to the closing balance; a line per entry
  // in `report`.
  static common::Outcome balanceParties(Runtime& rt, const books::BookData& prev, Carry& carry, const std::string& only,
                                        std::string& report);

 private:
  // "WA" 999999: the previous year's second-series closing reversed.
  common::Outcome openSecondSeries(const books::BookData& prev, const std::string& u012, const std::string& u014,
                                   const std::string& u016);

  Runtime& rt_;
  common::Confirm confirm_;
  bool launcher_ = false;
};

}  // namespace kob::yearend
