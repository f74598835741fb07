// Whether the current user works alone on the company: `semnet` and `tabe`
// open exclusively and no other user marked logged in whose program still
// holds its login lock (login_lock.h). Every table is
// closed afterwards; a refusal is shown to the user.
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

bool iAmAlone(Runtime& rt);

// The names of the other users at work on the open company, each followed by
// a blank ("" when none), shown to nobody; `tabe` is left open as found.
std::string othersAtWork(Runtime& rt);

}  // namespace kob::users
