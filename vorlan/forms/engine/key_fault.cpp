// The framework's error of a key's handler that failed unexpectedly.
#include "vorlan/forms/engine/key_fault.h"

#include <string>

#include "vorlan/util/framework_error.h"

namespace kob::forms {

Value keyFault(Runtime& rt, std::string_view expression, std::string_view detail) {
  Ref<ErrorObject> e = util::frameworkError(util::kKeyFault, "Errore interno nella funzione del tasto",
                                            std::string(expression));
  e->canDefault = true;
  e->args.push_back(Value::text(std::string(detail)));
  const Value v = rt.raise(e);
  return v.isLogical() ? v : Value::logical(false);
}

}  // namespace kob::forms
