// GENERAMOVDAMAG: the journal rows of a goods invoice from its goods rows:
// article rows become rows of the article's counterpart account (sales or
// purchases), and rows of one kind, account and VAT code are totalled into
// one row of the invoice's side, referring to the invoice.
#pragma once

#include <vector>

#include "books/journal/edit_rows.h"
#include "books/warehouse/mag_edit.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

class GoodsJournal {
 public:
  static std::vector<journal::EditRow> rows(Runtime& rt, const std::vector<MagEditRow>& goods,
                                            const journal::DocumentKey& key);
  // The rows into the emptied `tmov`; false when it is not open.
  static bool fill(Runtime& rt, const std::vector<MagEditRow>& goods, const journal::DocumentKey& key);
};

}  // namespace kob::warehouse
