// A text a run leaves for the user to read afterwards (an import's log, the
// opening's list of items it could not carry, a help page): kept with the
// reports asked for as files (kept_output.h), in the company and year
// sub-folder of the user's documents, never erased by the program, and
// named in a box that offers to open it. Only the program's scratch files
// stay in the output folder that is emptied at start.
//
//   std::string problem;
//   const std::string path = report::writeKeptText(rt, "partite_apertura", "txt", text, problem);
//   if (path.empty()) ... tell `problem` ...
//   report::offerKeptFile(rt, "Apertura eseguita con segnalazioni.", path);
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::report {

// Writes `bytes` under a kept name that says what (`what`), which company
// and when, with `extension`; without a folder of kept reports (no
// application object), under a temporary name of the output folder. The
// path written; "" with `problem` in Italian when it cannot be written.
std::string writeKeptText(Runtime& rt, std::string_view what, std::string_view extension, std::string_view bytes,
                          std::string& problem);

// A page that is the same at every run (`name` with its extension), kept at
// the top of the folder of kept reports and rewritten each time; in the
// output folder without one. The path; "" with `problem` when not written.
std::string writeKeptPage(Runtime& rt, std::string_view name, std::string_view bytes, std::string& problem);

// The box that ends a run which left `path`: `heading`, then where the file
// is; on a graphic desktop it asks "Aprirlo ora?" and opens the file with
// the desktop's program, saying why when it cannot.
void offerKeptFile(Runtime& rt, const std::string& heading, const std::string& path);

}  // namespace kob::report
