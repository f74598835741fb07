// SiteSettings: the installation's own settings, read at start from the file
// beside the executable named after the program with ".cfg" (kob.cfg).
//
// Format: one setting a line, NAME=value; blanks around both are dropped;
// empty lines and lines beginning "#" are skipped, and so is a line without
// "=". The value .T. or .F. (any case) is a logical, anything else a text.
// Names are stored upper case in the runtime's settings, where the program
// reads them (ADMINPWD, PWDKEY, DIAGURL, ...). A missing file changes nothing.
//
// At the first start the file is created with its defaults (kDefaultText),
// readable by its owner and group only (0640); the program warns when the
// file can be written by users other than its owner. The administrator's
// password is kept there only as its seal (vorlan/users/admin_password.h),
// written by setAdminPassword.
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::app {

class SiteSettings {
 public:
  static const char* const kDefaultText;

  // Creates the file at `path` with kDefaultText when it does not exist (its
  // folder must); true when it was created.
  static bool createDefault(std::string_view path);
  // Whether users other than the owner may write the file.
  static bool writableByOthers(std::string_view path);
  // The warning shown when they may.
  static std::string writableWarning(std::string_view path);
  // Puts the seal of `password` under the file's password key in place of
  // the line ADMINPWD (added when missing), keeping every other line and
  // the file's permissions; the file is created first when missing. False
  // with `error` set (Italian) when it cannot be written.
  static bool setAdminPassword(std::string_view path, std::string_view password, std::string& error);

  // Applies the settings of `text`; returns how many were set.
  static int apply(Runtime& rt, std::string_view text);
  // Reads and applies the file at `path` (nothing when it is missing).
  static int load(Runtime& rt, std::string_view path);
};

}  // namespace kob::app
