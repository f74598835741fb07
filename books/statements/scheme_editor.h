// PRG2321: a reclassification scheme edited in the grid "prprcl" over its
// editing copy `prcl` (the temporary "_tmp_prcl"). The "XBR" scheme of a
// company is first aligned with, or taken from, the pilot company's of the
// same year. PRPRCL fills the copy and, after F10 or Shift+F3, writes the
// scheme back in one all-or-nothing write; INCROW proposes a row number,
// CTRLRR checks it, LKPRICL picks a scheme by its title row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/statements/scheme_rows.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// The version a scheme's header row holds (its DESCR read as a number); none
// without a header.
std::optional<double> schemeVersion(const std::vector<RclRecord>& rows);

// The row number proposed after the line above (blank: the first line).
std::string proposedRow(const std::string& above);

// A typed row number padded to five digits; none when it is not a positive
// whole number.
std::optional<std::string> checkedRow(const std::string& typed);

// The rows of the type written back: every row of the type with a number
// (and the header when `dropHeader`) deleted, then `lines` with a
// description appended under the type; `rcl` packed afterwards.
common::Outcome writeScheme(Runtime& rt, const std::string& type, const std::vector<RclRecord>& lines,
                            bool dropHeader);

void registerSchemeEditor(Runtime& rt);

}  // namespace kob::statements
