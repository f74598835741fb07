// The multi-company balance sheet (BCOMPAZ): the trial balance of a period
// of up to five companies of the current year side by side, each built by
// the trial balance's own PROGSEQ and AGGRIEPCF in a work table of its own
// from that company's journal, with the consolidated column. Only the
// companies whose own user table holds the logged-in user are read; the
// others are left out and named.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/statements/sheet_lines.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

struct MultiCompany : common::Outcome {
  // One column per company, with the account's name and type in the chart
  // of its company.
  std::vector<ExcessRecord> records;
  std::vector<std::string> skipped;  // folders of the companies left out
  std::vector<std::string> unknown;  // codes naming no company folder, or several
  std::string heading;               // CAZIENDE: 32 characters per column and the consolidated one
};

// The codes of the five columns ("" = an empty column); the current
// company is left as it was found, its tables closed.
MultiCompany multiCompanyRecords(Runtime& rt, const std::array<std::string, 5>& codes, Date from, Date to);

// A text centred in `width`.
std::string centred(const std::string& text, size_t width);

void registerMultiCompany(Runtime& rt);

}  // namespace kob::statements
