// Access to the running form for the settings' field functions.
#include "books/company/settings/settings_fields.h"

#include "books/common/form_field.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"

namespace kob::company {

// Returns a copy of `_VAR` from the runtime's variables, or nil when that variable does not exist.
Value SettingsFields::var(Runtime& rt) {
  const Value* v = rt.service<Variables>().find("_VAR");
  return v ? *v : Value();
}

std::string SettingsFields::varText(Runtime& rt) {
  Value v = var(rt);
  return v.isText() ? v.textCopy() : std::string();
}

void SettingsFields::setVar(Runtime& rt, const Value& v) { rt.service<Variables>().assign("_VAR", v); }

// Counts as initializing only when `_INIT` exists and its logical value is true; a missing `_INIT`
// means the form is not being filled.
bool SettingsFields::initializing(Runtime& rt) {
  const Value* v = rt.service<Variables>().find("_INIT");
  return v && v->asLogical();
}

Value SettingsFields::get(Runtime& rt, std::string_view name) {
  forms::FormEngine* f = common::currentForm(rt);
  // With no form, pos stays 0, so the one pos > 0 test gives nil both for a missing form and for a
  // source the form does not find.
  const int pos = f ? f->getPos(name) : 0;
  return pos > 0 ? f->get(pos).value() : Value();
}

bool SettingsFields::set(Runtime& rt, std::string_view name, const Value& v) {
  forms::FormEngine* f = common::currentForm(rt);
  const int pos = f ? f->getPos(name) : 0;
  if (pos == 0) return false;
  f->get(pos).setValue(v);
  // A hidden field still takes the new value, but only a visible one is drawn again.
  if (!f->get(pos).hidden()) f->redisplay(pos);
  return true;
}

void SettingsFields::showBeside(Runtime& rt, const std::string& text) {
  callIfRegistered(rt, forms::names::kDispOutAt, {Value::text(text)});
}

}  // namespace kob::company
