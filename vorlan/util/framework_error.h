// The framework's own errors: subsystem "Vorlan", severity 2, the subcode
// telling what failed (1099 version, 1998/1999 application object, ...).
#pragma once

#include <string>

#include "platform/core/error.h"

namespace kob::util {

// A key's handler failed unexpectedly; the form goes on (a default is
// allowed: the key yields false).
constexpr int kKeyFault = 1101;
// An error of the language in one of a form's expressions; the form goes on
// (a default is allowed: the expression yields nothing).
constexpr int kFormFault = 1102;

Ref<ErrorObject> frameworkError(int subCode, std::string description, std::string operation = {},
                                std::string fileName = {}, int osCode = 0);

}  // namespace kob::util
