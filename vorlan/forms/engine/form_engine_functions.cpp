// The functions that a running form's expressions call: THISFORM, GETVAL,
// GETPOS, GETBYNAME, FORCEREPL, ALL_VALID, SAVEGETS, _LGET, BLANKGET,
// VRL_DISPOUTAT, KEY2DESCR, and DATAENTRY itself.
#include <algorithm>

#include "platform/console/console.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/record_tools.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/form_engine_classes.h"
#include "vorlan/forms/grid/grid.h"
#include "vorlan/forms/forms_names.h"

namespace kob::forms {

namespace {

using widgets::ExitState;

// nullptr when no form is current; the functions below check this before touching the form.
FormEngine* currentForm(Runtime& rt) { return rt.service<CurrentForm>().form.get(); }

// The position of the field named by `which` (a source text or a position),
// or 0.
int positionOf(FormEngine* form, const Value& which) {
  if (!form) return 0;
  if (which.isText()) return form->getPos(which.asText());
  // A number is a 1-based position, kept only within 1..size: with 5 fields, both 0 and 6 give 0.
  if (which.isNumber()) {
    const int pos = static_cast<int>(which.asNumber());
    return pos > 0 && pos <= form->size() ? pos : 0;
  }
  return 0;
}

// If the catalog finds no form of that name, the framework error 1011 "Object v<name> not found"
// is raised. Otherwise the form runs with the second and third arguments, and its logical result
// is returned.
Value dataEntryFn(Runtime& rt, Args& a) {
  const std::string name = a[0].textCopy();
  std::optional<FormSpec> desc = rt.service<FormCatalog>().find(rt, name);
  if (!desc) {
    Ref<ErrorObject> e = makeError(0, 1011, "Vorlan", "Object v" + name + " not found", "FLocate()");
    return rt.raise(e);
  }
  return Value::logical(dataEntry(rt, *desc, a[1], a[2]));
}

// Returns the form that was current before the call. Only a FormEngine object argument replaces
// it; any other argument leaves it as it was, so THISFORM() with no argument only reads.
Value thisFormFn(Runtime& rt, Args& a) {
  CurrentForm& cur = rt.service<CurrentForm>();
  Value previous = cur.form ? Value::object(cur.form) : Value();
  if (Object* o = a[0].asObject()) {
    if (auto* f = dynamic_cast<FormEngine*>(o)) cur.form = Ref<FormEngine>(f);
  }
  return previous;
}

Value getValFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  const int pos = positionOf(form, a[0]);
  // An unknown name or position raises an error instead of yielding nil.
  if (pos == 0) return rt.raise(getNameError("GetVal()", a[0]));
  return form->get(pos).value();
}

Value getPosFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  const int pos = form ? form->getPos(a[0].asText()) : 0;
  // Only an explicit .F. as second argument makes the lookup quiet. A missing or non-logical
  // second argument raises.
  const bool raise = !a[1].isLogical() || a[1].asLogical();
  if (pos == 0 && raise) {
    rt.raise(getNameError("GetPos()", a[0]));
    // If a handler returns from the raise, the caller still gets 0.
    return Value::integer(0);
  }
  return Value::integer(pos);
}

Value getByNameFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  const int pos = form ? form->getPos(a[0].asText()) : 0;
  // The error names "GetPos()" here too. fields() is 0-based, so position 3 is fields()[2].
  if (pos == 0) return rt.raise(getNameError("GetPos()", a[0]));
  return Value::object(form->fields()[static_cast<size_t>(pos - 1)]);
}

Value forceReplFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  // NIL selects the field being edited; anything else is looked up by name or position.
  const int pos = a[0].isNil() && form ? form->activePos() : positionOf(form, a[0]);
  if (pos <= 0 || pos > (form ? form->size() : 0)) return rt.raise(getNameError("ForceRepl()", a[0]));
  // A value the field cannot hold (a text into a date) is refused: false.
  if (!form->get(pos).put(a[1])) return Value::logical(false);
  // Redisplayed with its description, so that nothing stale stays beside it.
  if (a[2].asLogical()) form->redisplay(pos);
  // True only after the value was accepted; redisplay happens only when the third argument is .T.
  return Value::logical(true);
}

Value allValidFn(Runtime& rt, Args&) {
  FormEngine* form = currentForm(rt);
  return Value::logical(form && form->validateAllGets());
}

Value saveGetsFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  if (!form) return Value::logical(false);
  // A .T. argument saves without validating. Otherwise one invalid field means nothing at all is
  // saved.
  if (!a[0].asLogical() && !form->validateAllGets()) return Value::logical(false);
  // Each field's source is compiled and assigned the field's value. Fields with an empty source
  // are skipped.
  for (int i = 1; i <= form->size(); ++i) {
    const VrlGet& f = form->get(i);
    if (!f.texts().source.empty()) compile(rt, f.texts().source)->assign(rt, f.value());
  }
  // The field being edited is given the Write exit state, so editing ends as written.
  if (widgets::FieldEditor* c = form->current()) c->setExitState(ExitState::Write);
  return Value::logical(true);
}

// A negative count gives an empty string instead of a huge allocation.
std::string blanks(int n) { return std::string(static_cast<size_t>(std::max(0, n)), ' '); }

Value lGetFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  VrlGet* f = form ? form->active() : nullptr;
  if (!f) return Value::logical(true);
  const int len = static_cast<int>(a[0].asNumber());
  const Value v = f->value();
  // An unset input length is first taken from the current text's size.
  if (f->inputLen() == 0) f->setInputLen(static_cast<int>(v.asText().size()));
  // Shrinking a visible field blanks its old width first. Example: input length 10 and len 6 write
  // ten blanks, then the value is padded or cut to six.
  if (f->inputLen() > len && !f->hidden())
    rt.service<Console>().screen().write(f->row(), f->col(), blanks(f->inputLen()), form->standardColour());
  if (v.isText()) {
    std::string s = v.textCopy();
    // resize pads with blanks or truncates. Values that are not text are left unchanged, and the
    // result is always .T.
    s.resize(static_cast<size_t>(std::max(0, len)), ' ');
    f->setValue(Value::text(s));
  }
  return Value::logical(true);
}

Value blankGetFn(Runtime& rt, Args& a) {
  FormEngine* form = currentForm(rt);
  VrlGet* f = form ? form->active() : nullptr;
  if (!f) return Value::logical(false);
  // The argument is the width of the label before the field. Example: label 8, field column 20 and
  // display width 5 blank columns 12 through 24.
  const int label = static_cast<int>(a[0].asNumber());
  rt.service<Console>().screen().write(f->row(), f->col() - label, blanks(label + f->displayWidth()),
                                       form->standardColour());
  f->setHidden(true);
  // After hiding the field it always yields .F.
  return Value::logical(false);
}

void dispOutAt(Runtime& rt, const Value& text, const Value& row, const Value& col, const Value& colour) {
  FormEngine* form = currentForm(rt);
  const VrlGet* f = form ? form->active() : nullptr;
  int r = f ? f->row() : 0;
  // The default place is the active field's row, one column past its end. The width used is the
  // input length if set, else the display width: column 10 with input length 6 gives column 17.
  // With no active field it is 0,0.
  int c = f ? f->col() + (f->inputLen() > 0 ? f->inputLen() : f->displayWidth()) + 1 : 0;
  if (row.isNumber()) r = static_cast<int>(row.asNumber());
  if (col.isNumber()) c = static_cast<int>(col.asNumber());
  const uint8_t attr =
      colour.isNumber() ? static_cast<uint8_t>(colour.asNumber()) : (form ? form->standardColour() : uint8_t{0x07});
  // Non-text values write an empty text.
  rt.service<Console>().screen().write(r, c, text.isText() ? text.asText() : std::string_view(), attr);
}

Value dispOutAtFn(Runtime& rt, Args& a) {
  dispOutAt(rt, a[0], a[1], a[2], a[3]);
  return Value();
}

Value key2DescrFn(Runtime& rt, Args& a) {
  // The value is fetched by data::dbGetValue from the first argument and an optional text second
  // argument. It is then written like VRL_DISPOUTAT with the remaining three arguments.
  const Value text = data::dbGetValue(rt, a[0], a[1].isText() ? a[1].asText() : std::string_view());
  dispOutAt(rt, text, a[2], a[3], a[4]);
  return Value();
}

}  // namespace

// Besides the functions, this registers the form and field classes and the grid form, so a single
// call makes everything expressions need available.
void registerFormEngine(Runtime& rt) {
  FunctionRegistry& r = rt.functions();
  r.add(names::kDataEntry, dataEntryFn);
  r.add("THISFORM", thisFormFn);
  r.add("GETVAL", getValFn);
  r.add("GETPOS", getPosFn);
  r.add("GETBYNAME", getByNameFn);
  r.add("FORCEREPL", forceReplFn);
  r.add(names::kAllValid, allValidFn);
  r.add(names::kSaveGets, saveGetsFn);
  r.add("_LGET", lGetFn);
  r.add("BLANKGET", blankGetFn);
  r.add(names::kDispOutAt, dispOutAtFn);
  r.add("KEY2DESCR", key2DescrFn);
  registerFormClasses(rt);
  registerGridForm(rt);
}

}  // namespace kob::forms
