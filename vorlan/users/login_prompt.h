// The login form "getute" run through the form engine: "Username:" (20
// characters, upper case, not empty, the system account by default) and
// "Password:" (8 characters, upper case, masked) whose check is ISAUSER;
// F10 confirms, Esc leaves. A refused pair shows its reason and keeps the
// cursor in the form. The form reads and writes the privates cUteNome and
// cUtePwd.
#pragma once

#include <optional>
#include <string>

#include "vorlan/users/user_login.h"

namespace kob {
class Runtime;
}

namespace kob::users {

// ISAUSER: checks the name typed in the running form (element 1 of the
// array `getute`) with the password in `_VAR` on the open `tabe` (see
// checkLogin); accepted, `tabe` stands on the user's record and the
// LoginAttempt service holds the code. Refused: the reason is shown titled
// "ERRORE DI AUTENTICAZIONE". A blank name is refused as an invalid value,
// without a look-up.
bool isAUser(Runtime& rt);

// The form as a LoginPrompt: the credentials with the accepted code, or
// nullopt when left with Esc. Raises framework error 1011 when the form is
// missing.
std::optional<Credentials> formPrompt(Runtime& rt, const std::string& defaultName);

// The first password through the form "primpwd" ("Nuova password" and
// "Ripetere password", masked): asked again until both are typed alike;
// nullopt when left with Esc. Raises framework error 1011 when the form is
// missing.
std::optional<std::string> firstPasswordForm(Runtime& rt, const std::string& userName);

}  // namespace kob::users
