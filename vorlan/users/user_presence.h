// Whether the current user works alone on the company: `semnet` and `tabe`
// open exclusively and no other user marked logged in whose program still
// holds its login lock (login_lock.h). Every table is
// closed afterwards; a refusal is shown to the user.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::users {

bool iAmAlone(Runtime& rt);

}  // namespace kob::users
