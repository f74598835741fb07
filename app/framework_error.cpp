// Building the framework's error objects.
#include "app/framework_error.h"

namespace kob::app {

// Always uses code 0 and subsystem "Vorlan" with the caller's subcode. Severity is then set to
// error, and the file name and OS code are stored on the object.
Ref<ErrorObject> frameworkError(int subCode, std::string description, std::string operation,
                                std::string fileName, int osCode) {
  Ref<ErrorObject> e = makeError(0, subCode, "Vorlan", std::move(description), std::move(operation));
  e->severity = es::kError;
  e->fileName = std::move(fileName);
  e->osCode = osCode;
  return e;
}

}  // namespace kob::app
