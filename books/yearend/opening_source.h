// The previous year as the opening reads it: only what the opening carries
// or checks, not the whole books. Of the journal `mov` the live rows of
// customers and suppliers, the closing ("BC") and second-series closing
// ("WC") rows, the withholding rows "B" and every row that refers to an
// item (what pays it); the month-freeze flags of the code table; the chart
// types of `pdc` and the names of `ana`. The progressives and the warehouse
// are not read. Files are named and read as books::BookData reads them
// (natural order, deleted records skipped, no index opened, nothing
// written), into a BookData holding just those parts.
#pragma once

#include <string>

#include "books/common/book_data.h"
#include "platform/files/filesystem.h"

namespace kob::yearend {

// Whether the opening reads a row of the previous year's journal.
bool openingReads(const books::BookRow& r);

// Reads the previous year's tables of `folder` for company `code` into
// `d`. False with `problem` (Italian) when the journal or the code table
// cannot be read.
bool readOpeningSource(files::FileSystem& fs, const std::string& folder, const std::string& code, books::BookData& d,
                       std::string& problem);

}  // namespace kob::yearend
