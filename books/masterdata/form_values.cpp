// Access to the running form for the master-data field functions.
#include "books/masterdata/form_values.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::masterdata {

std::string varText(Runtime& rt) { return rt.service<Variables>().text("_VAR"); }

void setVar(Runtime& rt, const Value& v) { rt.service<Variables>().assign("_VAR", v); }

// Gives false when `_EXITKEY` is missing or not a number.
bool leavingWithF3(Runtime& rt) {
  const Value* k = rt.service<Variables>().find("_EXITKEY");
  return k && k->isNumber() && static_cast<int>(k->asNumber()) == key::kF3;
}

namespace {
// This is the same test as leavingWithF3, for any key code; byCtrlF2 and leavingWithF4 share it.
bool exitKeyIs(Runtime& rt, int code) {
  const Value* k = rt.service<Variables>().find("_EXITKEY");
  return k && k->isNumber() && static_cast<int>(k->asNumber()) == code;
}
}  // namespace

bool byCtrlF2(Runtime& rt) { return exitKeyIs(rt, key::kCtrlF2); }

bool leavingWithF4(Runtime& rt) { return exitKeyIs(rt, key::kF4); }

// `n` is 1-based, so n = 1 reads items[0]. A missing variable, a value that is not an array, or n
// outside 1 to size all give an empty Value.
Value formItem(Runtime& rt, std::string_view form, int n) {
  const Value* array = rt.service<Variables>().find(form);
  const ArrayData* a = array ? array->asArray() : nullptr;
  if (!a || n < 1 || static_cast<size_t>(n) > a->items.size()) return Value();
  return a->items[static_cast<size_t>(n - 1)];
}

std::string formText(Runtime& rt, std::string_view form, int n) {
  const Value v = formItem(rt, form, n);
  return v.isText() ? v.textCopy() : std::string();
}

double formNumber(Runtime& rt, std::string_view form, int n) {
  const Value v = formItem(rt, form, n);
  return v.isNumber() ? v.asNumber() : 0.0;
}

std::string fieldText(Runtime& rt, std::string_view source) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  // Position 0 means no such field, whether there is no running form or getPos finds no matching
  // source.
  const int pos = form ? form->getPos(source) : 0;
  if (pos == 0) return {};
  const Value v = form->get(pos).value();
  return v.isText() ? v.textCopy() : std::string();
}

void setFieldText(Runtime& rt, std::string_view source, const std::string& text) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  const int pos = form ? form->getPos(source) : 0;
  if (pos == 0) return;
  forms::VrlGet& f = form->get(pos);
  f.setValue(Value::text(text));
  // A hidden field gets the new value but is not redrawn.
  if (!f.hidden()) f.display(rt.service<Console>().screen());
}

bool chooseIntoField(Runtime& rt, const std::string& code) {
  setVar(rt, Value::text(code));
  // The Enter goes into the key queue, so it is handled after the look-up returns. The field then
  // receives `_VAR` as if typed.
  rt.service<Console>().queue().push(key::kEnter);
  return false;
}

void writeBesideField(Runtime& rt, const std::string& text, int gap) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  const forms::VrlGet* f = form ? form->active() : nullptr;
  if (!f || f->hidden()) return;
  // The field's end is its input length, or its display width when that is not positive. For col
  // 10, width 8 and gap 1, the text starts at column 19.
  const int width = f->inputLen() > 0 ? f->inputLen() : f->displayWidth();
  rt.service<Console>().screen().write(f->row(), f->col() + width + gap, text, form->standardColour());
}

}  // namespace kob::masterdata
