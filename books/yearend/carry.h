// Carry: the open items of the previous year carried into this year's
// opening documents of 1 January, party by party. Each carried item gives a
// row "L" of the party's opening document (its residual, reference, due
// date, counterpart, delegation and cost-centre codes), preceded by a copy
// of the item's withholding row "B" when the item is wholly unpaid; the
// document's account row "R" and its row "A" on the opening balance account
// take the items' sum. A party that already has an opening document on
// 1 January (one entered by hand, or carried earlier) gets the items added
// to it. Each party is one all-or-nothing write, or, carried all at once,
// every new opening document is one write.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "books/common/book_data.h"
#include "books/common/open_item_key.h"
#include "books/common/outcome.h"
#include "books/yearend/year_rows.h"
#include "books/yearend/year_write.h"
#include "platform/lang/runtime.h"

namespace kob::yearend {

// An item of the previous year still to carry.
struct CarriedItem {
  const books::BookRow* row = nullptr;
  books::OpenItemKey key;
  Cents residual;
};

class Carry {
 public:
  // `prev`: the previous year's rows; `u012` the opening balance account;
  // this year's `mov` open.
  Carry(Runtime& rt, const books::BookData& prev, std::string u012);

  // PESCA over the items of one party (kind + code, "C000001").
  common::Outcome party(const std::string& account, const std::vector<CarriedItem>& items);
  // PESCA over the items of every party (by kind + code): the parties that
  // have an opening document get the items added to it, one write each;
  // the new opening documents, numbered in a row from the next free number,
  // are one write.
  common::Outcome parties(const std::map<std::string, std::vector<CarriedItem>>& items);
  // RIGAB: the copy of the item's withholding row for document `number`
  // when the item is wholly unpaid and its document has one.
  std::optional<JournalRecord> withholdingCopy(const CarriedItem& item, const std::string& number) const;
  // RIGAL: the open-item row of document `number`.
  JournalRecord openItemRow(const CarriedItem& item, const std::string& number, bool withholding) const;
  // QUADRABA: a balancing opening entry of `d` (carried less closing) for
  // the party, its row "L" referring to the previous year's closing
  // document `number` of `date`.
  common::Outcome balancing(const std::string& account, Cents d, Date date, const std::string& number);
  // The next free number of "BA" in January (six digits).
  std::string nextNumber() const;
  // What went wrong in an existing opening document ("Bilancio di apertura
  // disallineato"), empty when nothing.
  const std::string& warning() const { return warning_; }

 private:
  // The rows "B" and "L" of `items` for document `number` added to `write`;
  // their residuals summed per sub-account into `bySub`. The items' sum.
  Cents addItems(YearWrite& write, const std::vector<CarriedItem>& items, const std::string& number,
                 std::map<std::string, Cents>& bySub) const;
  // The rows of the new opening document `number` of a party added to `write`.
  void addDocument(YearWrite& write, const std::string& account, const std::vector<CarriedItem>& items,
                   const std::string& number) const;
  common::Outcome addTo(const std::string& account, const std::string& number, const std::vector<CarriedItem>& items);
  std::string partyName(const std::string& account) const;

  Runtime& rt_;
  const books::BookData& prev_;
  std::string u012_;
  Date jan1_;
  std::string user_;
  std::map<std::string, const books::BookRow*> withholding_;  // date + type + number, or the reference of an "L"
  std::map<std::string, std::string> opened_;                  // account -> its opening document on 1 January
  std::string warning_;
};

}  // namespace kob::yearend
