// The journal rows of a goods invoice made from its warehouse rows: an
// article row goes on the article's counterpart account of its side, and
// the rows of one letter, kind, account and VAT code are summed into one.
#pragma once

#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/warehouse/mag_record.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

// The journal row of warehouse row `row`: an article row ("M") on the
// counterpart account of the article (`sales`: of sales, else of
// purchases), of kind "G" without sub-account. `missing` gets why when the
// article has no such account (the row then has a blank account).
common::JournalRecord invoiceJournalRow(Runtime& rt, const MagRecord& row, bool sales, std::string& missing);

// `row` summed into the row of `rows` with its letter, kind, account and
// VAT code (debit, credit and VAT), else added after them.
void addTotalled(std::vector<common::JournalRecord>& rows, const common::JournalRecord& row);

}  // namespace kob::warehouse
