// UserStart (INITAZIE): reads or writes the per-user start file of the
// logged-in user (see start_file.h).
//
// The user name is the operating-system account before anybody has logged in
// (`ThisApp():cUser` empty); afterwards the current company folder is made
// the default folder and the name is the first 20 characters, trimmed, of
// DESCR of the record "$" + user code of the code table ("tab" + CODAZ).
// When that table cannot be read or the name is empty nothing is done.
//
// A missing file is created and written whatever was asked. Writing puts the
// data root, CODAZ and CODAN in lines 1-3, the data root at the head of the
// private array APATHS (created when missing) with duplicates removed, and the
// rest of APATHS after them. Reading sets the data root, CODAZ and CODAN from
// lines 1-3 (each only when present and valid) and makes APATHS the data root
// followed by the further lines; when a data root was named for this run
// ("/D:" or KOB_DATA, see util::CommandLine) and the file remembers another,
// the named root stays, with the company and year start-up gave, and the
// remembered root follows it in APATHS. A file that can neither be read nor written
// gives "Impossibile generare file INI".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::company {

class UserStart {
 public:
  // False when nothing could be done (no user name, file error).
  static bool run(Runtime& rt, std::string_view program, bool write);

  // The user name the file is named after ("" when none can be found).
  static std::string userName(Runtime& rt);

 private:
  static std::optional<std::string> userDescription(Runtime& rt, std::string_view user);
  static bool writeFile(Runtime& rt, const std::string& path);
  static void readFile(Runtime& rt, std::string_view text);
};

}  // namespace kob::company
