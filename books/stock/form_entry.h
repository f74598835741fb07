// The stock entries' access to their forms and privates: a form run through
// DATAENTRY (whether it was confirmed) and the variables.
#pragma once

#include <optional>

#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/forms_names.h"

namespace kob::stock {

inline bool entered(Runtime& rt, const char* form) {
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(form)});
  return done && done->isLogical() && done->asLogical();
}

inline Variables& vars(Runtime& rt) { return rt.service<Variables>(); }

}  // namespace kob::stock
