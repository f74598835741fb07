// The program's option --password-admin: asks the administrator's new
// password twice (typed without echo on a terminal; two lines otherwise)
// and writes its seal into the installation's settings file beside the
// executable, creating that file first when missing. Messages are Italian
// on standard output; the exit code is 0 when the seal was written.
#pragma once

#include <string>

namespace kob::app {

int runAdminPasswordTool(const std::string& settingsPath);

}  // namespace kob::app
