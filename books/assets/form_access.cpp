// The running form's fields by source, for the asset checks.
#include "books/assets/form_access.h"

#include "platform/console/console.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::assets {

namespace {

// Null when no form is running, which makes position answer 0.
forms::FormEngine* form(Runtime& rt) { return rt.service<forms::CurrentForm>().form.get(); }

int position(Runtime& rt, std::string_view source) {
  forms::FormEngine* f = form(rt);
  return f ? f->getPos(source) : 0;
}

}  // namespace

bool editing(Runtime& rt, std::string_view source) {
  const int pos = position(rt, source);
  // Editing is true only for a field that exists and holds the cursor.
  return pos > 0 && form(rt)->activePos() == pos;
}

Value fieldValue(Runtime& rt, std::string_view source) {
  const int pos = position(rt, source);
  if (pos == 0) return Value();
  // While a field is edited its live value is in `_VAR`, not yet in the field itself.
  if (form(rt)->activePos() == pos) return rt.service<Variables>().value("_VAR");
  return form(rt)->get(pos).value();
}

double fieldNumber(Runtime& rt, std::string_view source) {
  const Value v = fieldValue(rt, source);
  // Values of the wrong type read as zero, an empty string or an empty date.
  return v.isNumber() ? v.asNumber() : 0.0;
}

std::string fieldString(Runtime& rt, std::string_view source) {
  const Value v = fieldValue(rt, source);
  return v.isText() ? v.textCopy() : std::string();
}

Date fieldDate(Runtime& rt, std::string_view source) {
  const Value v = fieldValue(rt, source);
  return v.isDate() ? v.asDate() : Date();
}

namespace {

void setAt(Runtime& rt, int pos, const Value& v) {
  // Positions outside 1..size are ignored, so an offset past the last field writes nothing.
  if (pos <= 0 || pos > form(rt)->size()) return;
  // fieldValue reads `_VAR` for the active field, so `_VAR` is written too to keep both reads in
  // step.
  if (form(rt)->activePos() == pos) rt.service<Variables>().assign("_VAR", v);
  forms::VrlGet& f = form(rt)->get(pos);
  f.setValue(v);
  // Hidden fields take the value but are not drawn.
  if (!f.hidden()) f.display(rt.service<Console>().screen());
}

}  // namespace

void setField(Runtime& rt, std::string_view source, const Value& v) { setAt(rt, position(rt, source), v); }

void setFieldAfter(Runtime& rt, std::string_view source, int offset, const Value& v) {
  const int pos = position(rt, source);
  // The offset applies only when the source field exists, so a missing source writes nothing.
  if (pos > 0) setAt(rt, pos + offset, v);
}

}  // namespace kob::assets
