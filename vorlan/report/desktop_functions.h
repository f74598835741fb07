// The desktop functions that expressions call by name:
//   HARDCOPY()                  prints the text of the screen (layout "hcopy",
//                               the rows in the private array A, NN at 1) on a
//                               device the user chooses; the print result
//   VRL_ISINTERNET([ms])        true when the probe host answers on its port
//                               within the time-out (default 2000 ms);
//                               settings INTERNETHOST (default
//                               "www.wikipedia.org") and INTERNETPORT (80)
//   VRL_GETDEFAULTBROWSER()     the browser program: the setting BROWSER when
//                               given, else the desktop's default web browser
//                               (xdg-settings) without ".desktop"; "" when
//                               none is known (the desktop's opener is used)
//   VRL_XMLOPENINBROWSER(path)  opens the file in the application's browser
//                               (ThisApp():cBrowser); a browser of the Chromium
//                               family gets a private profile in the output
//                               folder's "html" that may read local files, so
//                               that XML style sheets apply. 33 when started;
//                               0 after the box "Non trovato browser
//                               predefinito compatibile"
//   SHBROWSEFORFOLDER([owner], [title], [flags], [root])
//                               a folder chosen in a list of the folders,
//                               from "/" down; "" when left with Esc
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::report {

// The browser program for a desktop entry name ("google-chrome.desktop"
// gives "google-chrome"); "" for an empty name.
std::string browserOfDesktopEntry(std::string_view entry);
// Whether the browser takes the Chromium family's options.
bool chromiumFamily(std::string_view browser);
// The argument vector that opens `path` in `browser` with the private
// profile under `outputFolder` when it is of the Chromium family.
std::vector<std::string> browserArguments(const std::string& browser, const std::string& path,
                                          const std::string& outputFolder);

void registerDesktopFunctions(Runtime& rt);

}  // namespace kob::report
