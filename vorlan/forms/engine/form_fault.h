// FormFault: an error of the language raised while a form evaluates one of
// its own expressions (a field's source or default, WHEN, VALID, decode, a
// form or field key, a picture or key list given by "="). It does not end
// the program: it becomes the framework's error "Errore nella maschera,
// campo <prompt>: <what went wrong>" (subsystem "Vorlan", subcode
// util::kFormFault, a default allowed; the expression, its operation and
// arguments and the original error's summary kept for the log) raised
// through the error handlers. The central handler shows it, writes its log
// block and gives a default; the expression then yields nil and the form
// goes on with what was typed. When no handler takes it, the form shows the
// text itself.
//
// Errors of the language are those of values and names: arguments, bounds,
// overflows, division by zero, syntax, a function, method, variable or alias
// that does not exist, data type and width (by their general codes). Any
// other error (files, locks, memory, the framework's own: a missing form or
// field name) goes on to the outer handlers as before; C++ exceptions and
// the ends of the run pass untouched.
#pragma once

#include <functional>
#include <string>

#include "platform/core/error.h"
#include "platform/lang/runtime.h"

namespace kob::forms {

bool isLanguageError(const ErrorObject& e);
// What went wrong, in Italian: "argomento non valido in YEAR ("000001")".
std::string faultDescription(const ErrorObject& e);
// Reports `e`, raised in the expression of the field known as `prompt`, as
// above; nil.
Value formFault(Runtime& rt, const std::string& prompt, const ErrorObject& e);

// Runs `body` (which returns a Value) with the errors of the language it
// raises turned into formFault(); `prompt` is asked only then.
template <class Body>
Value guardedExpression(Runtime& rt, const std::function<std::string()>& prompt, Body&& body) {
  const ErrorObject* taken = nullptr;
  try {
    Runtime::HandlerScope scope(rt, [&taken](Runtime& r, ErrorObject& e) -> std::optional<Value> {
      if (!isLanguageError(e)) return r.raise(Ref<ErrorObject>(&e));  // to the next handler out
      taken = &e;
      return std::nullopt;
    });
    return body();
  } catch (const ErrorUnwind& u) {
    if (!taken || u.error().get() != taken) throw;
    return formFault(rt, prompt(), *u.error());
  }
}

}  // namespace kob::forms
