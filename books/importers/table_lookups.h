// What a reader asks of the tables while it plans an import: whether an
// account of the chart or a party exists, whether a type and number already
// head a document, whether a document type exists. The readers take them as
// functions, so that they are tested without tables; tableLookups answers
// from the open `pdc`, `ana`, `mov` and `tabe`.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "books/common/journal_kinds.h"
#include "books/common/journal_row.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::importers {

struct Lookups {
  // A 6-digit account of the chart ("G"), a customer or a supplier of `ana`.
  std::function<bool(common::PartyKind, const std::string& code)> account;
  // Type and number head a document (order 3 of `mov`, any date).
  std::function<bool(const std::string& type, const std::string& number)> headed;
  // Type, number and date head a document (order 3 of `mov`).
  std::function<bool(const std::string& type, const std::string& number, Date date)> headedOn;
  // The head rows of the journal on `head`'s account, date, debit, credit
  // and description: how many documents already book that bank line.
  std::function<int(const common::JournalRecord& head)> booked;
  // The document type exists in the code table.
  std::function<bool(const std::string& type)> documentType;
};

Lookups tableLookups(Runtime& rt);

// A party code as `ana` keeps it: digits padded with zeros to 6, other
// codes as they stand; blanks around dropped.
std::string partyCode(std::string_view code);

}  // namespace kob::importers
