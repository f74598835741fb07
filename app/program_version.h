// The program's fixed names and versions.
#pragma once

#include <string>

#include "kob_version.h"
#include "platform/lang/runtime.h"

namespace kob::app {

constexpr const char* kTitle = "KOB";
constexpr const char* kDriver = "DBFCDX";
constexpr const char* kDefaultProgramVersion = kProgramVersion;

// PRGVERSION when registered, else the version the program was built with.
std::string programVersion(Runtime& rt);

}  // namespace kob::app
