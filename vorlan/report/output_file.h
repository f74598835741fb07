// Opening a finished output file (PDF, workbook, text, HTML page) with the
// desktop's program; when that cannot be done the user is told where the
// file is, so that the output is never lost from sight. A report kept in
// the user's documents (kept_output.h) is named in a box that offers to
// open it ("Aprirlo ora?"); the program's own scratch output opens at once.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::report {

void openOutputFile(Runtime& rt, const std::string& path);

}  // namespace kob::report
