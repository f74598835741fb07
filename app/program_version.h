// The program's fixed names and versions.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

constexpr const char* kTitle = "KOB";
constexpr const char* kFrameworkVersion = "2.359";  // the framework's own version
constexpr const char* kDriver = "DBFCDX";
constexpr const char* kDefaultProgramVersion = "1.6.029";

// PRGVERSION when registered, else the version the program was built with.
std::string programVersion(Runtime& rt);

}  // namespace kob::app
