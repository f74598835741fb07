// The one-off fix of the analytic data of company 997: every purchase VAT
// row (class "A", account kind "G", letter "I") on an account whose
// sub-account flag is "T" gets the analytic code of its document type (the
// type's last character read as a base-36 digit, 3 digits) and, as its
// protocol, the document number from its third character; the analytic
// code's last protocol (FILLER 2-5 of `tabe` "L" + code, after "S") is
// raised to the highest protocol given. All changes in one posting through
// the journal's gateway (refused, changing nothing, when a row falls in a
// frozen month or a closed year, or a document changed since it was read),
// with `tabe`, `mov` and `pdc` open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "books/importers/import_context.h"
#include "books/journal/journal_gateway.h"

namespace kob::importers {

inline constexpr const char* kFixCompany = "997";

// The part of the company folder's name after ".", its code.
std::string companyCode(const ImportContext& ctx);

// The analytic code of a document type: its last character as a base-36
// digit in 3 digits ("A5" -> "005", "AB" -> "011", a blank -> "000").
std::string analyticCodeOf(std::string_view type);

struct AnalyticChange {
  std::string sub;       // the row's analytic code
  std::string protocol;  // the row's protocol
};

// The change of a row, nothing for a row the fix leaves alone.
std::optional<AnalyticChange> analyticChange(const common::JournalRecord& row, bool accountSubT);

// The code table's FILLER after a protocol: "S" and the protocol in 4
// digits when it is above the last one (positions 2-5), else as it was.
std::string raisedFiller(const std::string& filler, long long protocol);

// What the fix is to write: each row changed, from its stored record, and
// the raised counters of `tabe`, as a posting; the number of rows changed.
struct AnalyticFix {
  journal::Posting posting;
  size_t rows = 0;
};

// The fix planned over the journal as it stands; refused when a table is
// not open.
common::Outcome planAnalyticFix(const ImportContext& ctx, AnalyticFix& fix);
// The plan written; done with the number of rows changed as its note.
common::Outcome writeAnalyticFix(const ImportContext& ctx, AnalyticFix& fix);
// Both in one go.
common::Outcome fixAnalyticData(const ImportContext& ctx);

}  // namespace kob::importers
