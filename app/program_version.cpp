// The program version.
#include "app/program_version.h"

#include "books/company/company_names.h"
#include "platform/lang/named_call.h"

namespace kob::app {

std::string programVersion(Runtime& rt) {
  // The result of a registered PRGVERSION is used only when it is text; any other result, or none,
  // gives the built-in version.
  if (auto v = callIfRegistered(rt, company::names::kPrgVersion); v && v->isText()) return v->textCopy();
  return kDefaultProgramVersion;
}

}  // namespace kob::app
