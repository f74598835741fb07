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
//   SHBROWSEFORFOLDER([owner], [title], [flags], [root])
//                               a folder chosen in a list of the folders,
//                               from "/" down; "" when left with Esc
// VRL_XMLOPENINBROWSER belongs to the e-invoice register: the file is
// turned into HTML by the program's own style sheet, then opened.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::report {

// The browser program for a desktop entry name ("google-chrome.desktop"
// gives "google-chrome"); "" for an empty name.
std::string browserOfDesktopEntry(std::string_view entry);

void registerDesktopFunctions(Runtime& rt);

}  // namespace kob::report
