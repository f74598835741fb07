// Registers the user functions that expressions name: OKUTE(right [, message]),
// LOGIN() (with `tabe` on the user's record), LOGOUT(), GETUSER([ask]) and
// CHANGEUSER() with the login form, IAMALONE(). After GETUSER or CHANGEUSER returned
// false, UserState::quitRequested() tells whether the run must end.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::users {

void registerUserFunctions(Runtime& rt);

}  // namespace kob::users
