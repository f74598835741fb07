// The progressives `prg` of frozen months kept in step with journal rows
// written or removed afterwards: each row's debit and credit added to (or,
// for a removed row, taken from) its account's record of its month and the
// month's total record "R" + "000000", in the same write as the rows.
#pragma once

#include <vector>

#include "books/common/journal_row.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::assets {

// Adds to `doc` the changes of `prg` for the rows added and removed whose
// month is frozen; nothing when no month of theirs is frozen. False when a
// month is frozen and `prg` is not open.
bool addFrozenProgressives(Runtime& rt, const std::vector<common::JournalRecord>& added,
                           const std::vector<common::JournalRecord>& removed, data::Document& doc);

}  // namespace kob::assets
