// Login, logout and the rights test of the current user, over the user
// records of `tabe`.
//
// Settings (rt.settings().others, upper-case names):
//   PWDKEY       key of the password seal (default kDefaultPasswordKey)
//   ADMINPWD     the seal of the administrator's password (see admin_password.h)
//   SERVICECODE  true: the service code of the day logs in as supervisor (default off)
//   BUILTINUSER  name of the built-in user that gets every right (default none)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "vorlan/users/user_table.h"

namespace kob::users {

inline constexpr const char* kSupervisorCode = "000";
inline constexpr const char* kAdminCode = "999";
inline constexpr const char* kNoRightMessage = "Funzione non prevista per l'utente attivo";

std::string builtinUserName(Runtime& rt);  // empty: none
// The 7-digit service code of `day`; empty when the setting does not allow it.
std::string serviceCode(Runtime& rt, const Date& day);

// Whether the current user holds `right` (0: only the supervisor; right 1
// passes every right from 1 to 16). False with `message` shows kNoRightMessage.
bool okUte(Runtime& rt, int right, bool message = true);

// Makes sure "$000" is the supervisor and "$999" the administrator with
// every right and the configured password; removes false "ADMIN" records.
void ensureBuiltins(Runtime& rt, UserTable& users);

// Whether the user must have a password: the supervisor "000" and every
// user holding right 1 (supervision). Such a user without one is never
// taken without the login form, and sets its password at that login.
bool needsPassword(std::string_view code, const UserRecord& r);

// The check of a typed name and password: the code accepted, or the reason.
struct LoginCheck {
  bool ok = false;
  std::string code;
  std::string message;  // the reason of a refusal, shown titled "ERRORE DI AUTENTICAZIONE"
};
LoginCheck checkLogin(Runtime& rt, UserTable& users, std::string_view name, std::string_view password);

// Marks the user where `tabe` stands logged in, makes it current, holds its
// login lock (login_lock.h) and applies the user's interface record (colours
// and font). A mark of a program that no longer holds its login lock is
// cleared without a question; a user at work elsewhere is asked about. The
// record is read again under its lock and only the login stamp changes, so
// a change made meanwhile elsewhere (password, rights) stays. False when the
// record could not be locked (the user is still current) or when the user
// chose not to go on (the quit request of UserState is set).
bool login(Runtime& rt, UserTable& users);
// Marks the user this run logged in as logged out (unless started by another
// program, "/R:"), changing only the logout stamp of the record read again
// under its lock; releases the login lock and closes every table. Nothing is
// stamped when this run logged nobody in.
void logout(Runtime& rt);

// Asks the name and password; nullopt when the user leaves with Esc. A
// prompt that checks the pair itself gives the accepted user's code too.
struct Credentials {
  std::string name;
  std::string password;
  std::string code;  // empty: not checked yet
};
using LoginPrompt = std::function<std::optional<Credentials>(Runtime&, const std::string& defaultName)>;
// Asks the first password of a user that must have one (typed twice, not
// blank); nullopt when the user leaves with Esc.
using FirstPasswordPrompt = std::function<std::optional<std::string>(Runtime&, const std::string& userName)>;

// The login at company selection. The current user is nobody until the
// login succeeds, so a failed login never goes on as the user before. False
// when `tabe` cannot be opened or nobody logged in (then UserState's quit
// request is set; the registered GETUSER and CHANGEUSER then end the run).
// A user that must have a password and has none sets it through `first`
// (none given: such a user cannot log in).
bool getUser(Runtime& rt, bool ask, const LoginPrompt& prompt, const FirstPasswordPrompt& first = {});

// The user of a run started by another program ("/R:"), which has no
// company selection: the code it names is taken as it is when that user
// exists, is enabled, has no password and need not have one; in every other
// case the login form asks until a user is accepted (that user's name
// proposed), so a password is never skipped. False as getUser.
bool launcherUser(Runtime& rt, std::string_view code, const LoginPrompt& prompt,
                  const FirstPasswordPrompt& first = {});

}  // namespace kob::users
