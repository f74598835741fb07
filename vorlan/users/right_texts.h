// The texts the supervisor gives to rights 2 to 16: records of `tabe` with
// TIPO "?", CODICE "002".."016" and the text in DESCR (30 characters), and
// the screen that edits them.
#pragma once

#include <array>
#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

using RightTexts = std::array<std::string, 15>;  // right k at k-2

// Opens `tabe` exclusively with `semnet`, creates the missing records and
// reads the texts; false (every table closed) when the tables cannot be had
// or the current user is not the supervisor (then the rights message shows).
bool loadRightTexts(Runtime& rt, RightTexts& texts);
// Writes the texts back into the open `tabe`; false when `tabe` is not open
// or a record could not be locked. The tables stay open.
bool saveRightTexts(Runtime& rt, const RightTexts& texts);

// SYSABIL: for the supervisor only, the form "sysabil" over the texts (its
// fields show the private array aAbil); every table closed at the end.
// True when the form was confirmed.
bool sysAbil(Runtime& rt);
// SAVEABIL: the F10 of "sysabil": the fields of the running form written
// back (saveRightTexts).
bool saveAbil(Runtime& rt);

}  // namespace kob::users
