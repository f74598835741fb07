// The program version.
#include "app/program_version.h"

#include "platform/lang/named_call.h"

namespace kob::app {

std::string programVersion(Runtime& rt) {
  if (auto v = callIfRegistered(rt, "PRGVERSION"); v && v->isText()) return v->textCopy();
  return kDefaultProgramVersion;
}

}  // namespace kob::app
