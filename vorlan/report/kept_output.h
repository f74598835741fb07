// Where a report asked for as a file is kept. A PDF, workbook, text file or
// HTML page (devices "pdf", "mail", "xlsx", "txt", "html") whose name the
// caller left to the engine (no name, or a temporary name of the output
// folder) is written into the folder of kept reports (ThisApp():cDocPath,
// the "KOB" folder of the user's documents), in a sub-folder per company and
// year, under a name that says what it is and when:
//
//   <cDocPath>001-demo/2026/bilancio_001_2026-12-16_10-42-05.pdf
//
// The company sub-folder is "<code>-<name>" of the current company folder
// ("<name>.<code>" in the year folder); the file name is the layout, the
// company code and the date-time, with "_2", "_3"... added when that name is
// taken: an existing file is never overwritten, and the name is claimed at
// once by creating the file empty, so that two workstations printing in the
// same second get two files. The program never erases these files; its own
// scratch files stay in the output and temporary folders, emptied at start.
// Without a folder of kept reports (no application object, or one without
// cDocPath) reports go to the output folder as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::report {

// Whether the device writes a file the user asked for.
bool keptDevice(std::string_view device);
// Whether `file` (without extension) is left to the engine: empty, or a
// temporary name ("_tmp_...") of the output folder.
bool engineChosenName(Runtime& rt, const std::string& file);
// "<code>-<name>/<year>/" of a company folder "<root>/<year>/<name>.<code>";
// "" when the folder is not a company folder.
std::string companySubFolder(std::string_view dataFolder);
// The kept file's name without extension, claimed on disk with
// `extension`; nothing when there is no folder of kept reports. A folder or
// file that cannot be made gives "" with `problem` in Italian.
std::optional<std::string> keptOutputName(Runtime& rt, const std::string& layout, const std::string& extension,
                                          std::string& problem);
// The folder of kept reports with its final "/"; "" without one.
std::string keptFolder(Runtime& rt);
// Whether `path` lies in the folder of kept reports.
bool isKeptOutput(Runtime& rt, const std::string& path);
// Erases a claimed file left empty by a print that did not end well.
void dropEmptyClaim(Runtime& rt, const std::string& path);

}  // namespace kob::report
