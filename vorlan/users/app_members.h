// Writes into the application object's members (`cUser`, `lHelp`, `cColors`,
// `cFont`) through THISAPP and the class table, so that this layer reaches the
// application object without knowing its type. Nothing happens when no
// application object exists (tests, tools).
#pragma once

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::users {

// Assigns `member` of THISAPP() when THISAPP is registered and yields an object.
void setAppMember(Runtime& rt, const char* member, const Value& v);

}  // namespace kob::users
