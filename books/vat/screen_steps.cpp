// Steps the VAT module's screens share.
#include "books/vat/screen_steps.h"

#include <cstdlib>

#include "platform/core/date.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/forms_names.h"

namespace kob::vat {

int sessionYear(Runtime& rt) {
  const Value* y = rt.service<Variables>().find("CODAN");
  // CODAN as text goes through atoi, so a non-numeric text gives 0; missing or not text gives
  // today's year.
  return y && y->isText() ? std::atoi(y->textCopy().c_str()) : Date::today().year();
}

bool formEntered(Runtime& rt, const char* form) {
  // True only when the data-entry call is registered and answers logical true; any other answer
  // counts as false.
  const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(form)});
  return done && done->isLogical() && done->asLogical();
}

}  // namespace kob::vat
