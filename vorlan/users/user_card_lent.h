// UserCardLent: the function of a module above that the user card offers,
// lent by that module when it registers (a service of the Runtime). An empty
// slot is a module not in the program: the card then offers no such key.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::users {

struct UserCardLent {
  LentFunction copyUser;  // the copy of the current user record into other companies (key F6)
};

}  // namespace kob::users
