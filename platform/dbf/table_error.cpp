// Builder of the table engine's error objects.
#include "platform/dbf/table_error.h"

namespace kob::dbf {

// Builds an engine error through makeError with the subsystem name, then stores the OS code and
// file name, adding the file name as an argument only when it is not empty.
Ref<ErrorObject> tableError(int genCode, int subCode, int osCode, std::string fileName,
                            std::string description, std::string operation) {
  auto e = makeError(genCode, subCode, kSubsystem, std::move(description), std::move(operation));
  e->osCode = osCode;
  e->fileName = std::move(fileName);
  if (!e->fileName.empty()) e->args.push_back(Value::text(e->fileName));
  return e;
}

}  // namespace kob::dbf
