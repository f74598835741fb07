// Building the framework's error objects.
#include "vorlan/util/framework_error.h"

namespace kob::util {

Ref<ErrorObject> frameworkError(int subCode, std::string description, std::string operation,
                                std::string fileName, int osCode) {
  // makeError takes the subsystem, description and operation; the severity, file name and OS code
  // are set on the result afterwards.
  Ref<ErrorObject> e = makeError(0, subCode, "Vorlan", std::move(description), std::move(operation));
  e->severity = es::kError;
  e->fileName = std::move(fileName);
  e->osCode = osCode;
  return e;
}

}  // namespace kob::util
