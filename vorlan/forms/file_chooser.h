// FileChooser: the choice of a file inside the text screen, in place of a
// desktop dialog. A framed list shows the folder's subfolders (ending in
// "/", ".." first) and its files (those of the default extension first);
// Enter on a folder enters it, on a file chooses it; the first row lets the
// user type a path (a folder is entered, a file chosen); Esc cancels.
// Only regular files are chosen; links are followed as the system does.
//
//   auto path = chooseFile(rt, {"Scegli il file da allegare", "/home/u", "pdf"});
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::forms {

struct FileChoice {
  std::string title;
  std::string folder;     // starting folder; a missing one: the home folder
  std::string extension;  // default extension without the dot; "" none
};

// The rows of a folder as the list shows them: "../", the subfolders with
// "/", then the files of the extension, then the others; each group in name
// order. Hidden entries (a leading dot) are left out.
std::vector<std::string> folderRows(const std::string& folder, const std::string& extension);

// The absolute path of the chosen regular file; nothing when cancelled.
std::optional<std::string> chooseFile(Runtime& rt, const FileChoice& choice);

}  // namespace kob::forms
