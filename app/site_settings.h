// SiteSettings: the installation's own settings, read at start from the file
// beside the executable named after the program with ".cfg" (kob.cfg).
//
// Format: one setting a line, NAME=value; blanks around both are dropped;
// empty lines and lines beginning "#" are skipped, and so is a line without
// "=". The value .T. or .F. (any case) is a logical, anything else a text.
// Names are stored upper case in the runtime's settings, where the program
// reads them (ADMINPWD, PWDKEY, DIAGURL, ...). A missing file changes nothing.
#pragma once

#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::app {

class SiteSettings {
 public:
  // Applies the settings of `text`; returns how many were set.
  static int apply(Runtime& rt, std::string_view text);
  // Reads and applies the file at `path` (nothing when it is missing).
  static int load(Runtime& rt, std::string_view path);
};

}  // namespace kob::app
