// The user's interface record of `tabe` (TIPO the byte 9C, CODICE the user
// code): DESCR the 30 colour bytes of the application's colour slots, slot 1
// first; FILLER the console font name, padded with blanks. A blank part keeps
// what the run has.
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

class UserTable;

inline constexpr char kInterfaceKind = '\x9C';

// Applies the interface record of `code`, when there is one, at once: the
// colours go to the application object's `cColors` and to the screens'
// ColourSlots, the trimmed font name to the application object's `cFont`.
// `tabe` keeps its record and the selected work area stays.
void applyInterfaceRecord(Runtime& rt, UserTable& users, const std::string& code);

}  // namespace kob::users
