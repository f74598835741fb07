// Registers the user functions that expressions, forms and menus name:
// OKUTE(right [, message]), LOGIN() (with `tabe` on the user's record),
// LOGOUT(), GETUSER([ask]) and CHANGEUSER() with the login form "getute",
// ISAUSER() (its password check), IAMALONE(), the user card ANAGUSER() with
// UTEAUT(), LKPUTE(), BITVAL(bit), URIGHTS(right), GETPWD() and SAVEUTE(),
// and the rights texts SYSABIL() and SAVEABIL().
//
// GETUSER, CHANGEUSER and LOGIN end the run (kob::ProgramExit(0)) when the
// user chose to leave at login; the C++ functions of user_login.h leave that
// to their caller through UserState::quitRequested().
#pragma once

namespace kob {
class Runtime;
}

namespace kob::users {

void registerUserFunctions(Runtime& rt);

}  // namespace kob::users
