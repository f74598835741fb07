// The journal book (LIBGIO): the rows of the journal documents (classes A,
// V, P) of a period, of one kind of book: 1 the year's entries (no opening,
// closing or adjusting entries), 2 opening, 3 adjusting (Z, ZA), 4 closing.
// The page counter of the final print (company setting A900, positions
// 1-4) is stored only when the user confirms.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

// The row filter of a kind of book ("mov->cdoc$'AVP'" and its causal test).
std::string journalBookFilter(int kind);

// Stores `lastPage` as the last page printed (A900 DESCR 1-4, the rest
// kept), under the record's lock.
common::Outcome storeLastPage(Runtime& rt, int lastPage);

// The book of a kind over a period printed on `device` into `file` (the
// report engine's own name when empty), without the form nor the question;
// the report engine's result (0 printed).
int printJournalBook(Runtime& rt, int kind, Date from, Date to, const Value& device, const std::string& file = "");

// LIBGIO: the form "riporti", the print and the question on the final print.
void journalBook(Runtime& rt, int kind);

}  // namespace kob::ledgers
