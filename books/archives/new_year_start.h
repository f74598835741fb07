// A company copied into another year starts that year afresh: its code
// table's month flags (record "G000", DESCR 1-12) all "N" and its
// progressives `prg` empty, since the months frozen and the totals kept
// belong to the year they were copied from. The tables are changed in the
// destination folder, which nobody uses during a copy, opened exclusively
// and without their index (the copy deleted it; it is rebuilt at the next
// open).
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/files/filesystem.h"

namespace kob::archives {

// `folder` is the destination company folder, `code` its company code. A
// table the folder lacks is left alone; a table that cannot be opened or
// written is named in the outcome.
common::Outcome startNewYear(files::FileSystem& fs, const std::string& folder, const std::string& code);

}  // namespace kob::archives
