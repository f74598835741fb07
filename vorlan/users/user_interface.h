// The user's interface record of `tabe` (TIPO the byte 9C, CODICE the user
// code): DESCR the 30 colour bytes of the application's colour slots, slot 1
// first, kept byte for byte; FILLER the console font name, padded with
// blanks. A blank part keeps what the run has. Read at login, written by the
// colour editor and the font choice, deleted by the reset.
#pragma once

#include <string>
#include <string_view>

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

// How a write of the interface record ended.
enum class InterfaceWrite {
  kDone,
  kNoTables,  // "semnet§tabe" could not be opened
  kLocked,    // the record (or the append) was refused
  kAbsent,    // a deletion found no record
};

// The Italian text of a write that did not store the choice; empty for
// kDone and kAbsent.
std::string interfaceWriteText(InterfaceWrite w);

// Writes the colour bytes (DESCR, exactly the 30 bytes given) or the font
// name (FILLER) of `code`'s record, appending the record when it is absent
// and keeping the other part. Opens "semnet§tabe" when it is not open and
// closes what it opened.
InterfaceWrite storeInterfaceColours(Runtime& rt, const std::string& code, std::string_view colours);
InterfaceWrite storeInterfaceFont(Runtime& rt, const std::string& code, std::string_view font);
// Deletes `code`'s record.
InterfaceWrite deleteInterfaceRecord(Runtime& rt, const std::string& code);

}  // namespace kob::users
