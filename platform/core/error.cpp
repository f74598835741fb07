// Error objects.
#include "platform/core/error.h"

namespace kob {

// subCode is shown when nonzero, otherwise genCode, and position is shown 1-based. Example genCode
// 14, no subCode, description "X": "Error BASE/14 X".
std::string ErrorObject::summary() const {
  std::string s = "Error " + subsystem + "/" + std::to_string(subCode ? subCode : genCode);
  if (!description.empty()) s += " " + description;
  if (!operation.empty()) s += ": " + operation;
  if (!fileName.empty()) s += " (" + fileName + ")";
  if (osCode) s += " [OS " + std::to_string(osCode) + "]";
  if (!expression.empty()) {
    s += " in \"" + expression + "\"";
    if (position >= 0) s += " at " + std::to_string(position + 1);
  }
  return s;
}

ErrorUnwind::ErrorUnwind(Ref<ErrorObject> e) : error_(std::move(e)) {
  // The text is built once here so what() returns a pointer that stays valid; a null error gives
  // "error".
  what_ = error_ ? error_->summary() : std::string("error");
}

Ref<ErrorObject> makeError(int genCode, int subCode, std::string subsystem, std::string description,
                           std::string operation) {
  auto e = makeRef<ErrorObject>();
  e->genCode = genCode;
  e->subCode = subCode;
  e->subsystem = std::move(subsystem);
  e->description = std::move(description);
  e->operation = std::move(operation);
  return e;
}

}  // namespace kob
