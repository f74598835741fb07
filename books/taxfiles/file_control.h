// The tax agency's file-control program, an optional setting (CTRLTELCMD of
// the site settings): the program and its arguments separated by blanks,
// "{file}" standing for the file to check. It runs with an argument vector
// in the file's folder and leaves a diagnostics file of the same name with
// the extension ".dgn", which is shown. Without the setting the file stays
// as written and the user is told that no control ran.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

inline constexpr const char* kControlSetting = "CTRLTELCMD";

// The argument vector of the setting for `file`; empty without a setting.
std::vector<std::string> controlCommand(Runtime& rt, const std::string& file);
// The diagnostics file of `file`: its name with ".dgn" in place of its extension.
std::string diagnosticsPath(const std::string& file);
// Runs the control on `file` and shows its diagnostics file.
common::Outcome controlFile(Runtime& rt, const std::string& file);

}  // namespace kob::taxfiles
