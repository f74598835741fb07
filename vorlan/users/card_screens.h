// The user card screens: ANAGUSER runs the code form "codute" through the
// master driver (the detail form is "anagute"); UTEAUT is the check of the
// code typed and LKPUTE its pick list of the users.
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

// The key list of an existing card for a supervisor: F10 saves, F3 deletes
// and, when a module lent the user copy (user_card_lent.h), F6 "Copia su
// azienda" copies the user.
std::string supervisorCardKeys(Runtime& rt);

// ANAGUSER: opens "semnet§tabe", creates the privates SUPVIS and TASTIUTE
// (the keys above) and runs the code form until Esc; every table is closed
// at the end. False when the tables cannot be opened.
bool anagUser(Runtime& rt);

// UTEAUT: the code in `_VAR` (made 3 digits) must be a user code and one
// the user at work may open: "000" opens any, everybody his own, SUPVIS
// any but "999".
bool uteAut(Runtime& rt);

// LKPUTE: the users from the code typed, in a list of 10 rows at row 9;
// the chosen code goes into `_VAR` and Enter is queued to confirm it.
// False, as the look-up of a field is.
bool lkpUte(Runtime& rt);

}  // namespace kob::users
