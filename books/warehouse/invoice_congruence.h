// The congruence of the invoices kept in the warehouse with the journal:
// each type's documents in number order, the numbers missing or repeated,
// the documents whose party, total or VAT differ from their journal
// document, and the journal documents made from the warehouse rows when
// they are missing, posted through the journal's gateway. Each line found is
// one line of the "diffmov" print.
#pragma once

#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

struct CongruenceReport : common::Outcome {
  std::vector<std::string> lines;
};

// TRASFFATT: the check of one type (`mag` and `mov` open); the journal
// documents missing are written.
void checkInvoiceType(Runtime& rt, const std::string& type, CongruenceReport& report);

// VERIFYDOC: the differences of the document (type + number + date in
// `dtos` form) with its journal document.
std::vector<std::string> documentDifferences(Runtime& rt, const std::string& key);

// The journal document of the warehouse document of `key`: its rows, articles
// on their counterpart accounts, rows of one letter, kind, account and VAT
// code summed; refused when the document is missing or an article has no
// counterpart account.
struct JournalCopy : common::Outcome {
  std::vector<common::JournalRecord> rows;
};
JournalCopy planJournalCopy(Runtime& rt, const std::string& key);

// Posts a planned copy; refused, nothing written, when the save lock is not
// had, its month is frozen, the year is closed, its number was taken
// meanwhile or the document does not balance.
common::Outcome writeJournalCopy(Runtime& rt, const JournalCopy& copy);

// TRASFDOC: writes the journal document of a warehouse document.
common::Outcome copyToJournal(Runtime& rt, const std::string& key);

}  // namespace kob::warehouse
