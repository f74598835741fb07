// The running form's fields by source name.
#include "books/journal/form_fields.h"

#include "books/journal/journal_area.h"
#include "platform/console/console.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"

namespace kob::journal {

forms::VrlGet* formField(Runtime& rt, std::string_view source) {
  // Without a running form there is no field: the functions below then read nil, write nothing or
  // report no field being edited.
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (!form) return nullptr;
  const int pos = form->getPos(source);
  // A position of 0 or less means the source is not a field of the form.
  return pos > 0 ? &form->get(pos) : nullptr;
}

Value typedValue(Runtime& rt, std::string_view source) {
  forms::VrlGet* f = formField(rt, source);
  return f ? f->value() : Value();
}

void replaceTyped(Runtime& rt, std::string_view source, const Value& v) {
  forms::VrlGet* f = formField(rt, source);
  if (!f) return;
  f->setValue(v);
  // The engine puts `_VAR` back into the active field after its VALID or key.
  if (editing(rt, source)) rt.service<Variables>().assign("_VAR", v);
  // Hidden fields take the value but are not drawn. For shown fields the cursor is saved and put
  // back, so redrawing does not move the typing position.
  if (f->hidden()) return;
  Screen& screen = rt.service<Console>().screen();
  const int row = screen.cursorRow(), col = screen.cursorCol();
  f->display(screen);
  screen.setCursor(row, col);
}

bool writeTypedRow(Runtime& rt, bool check) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  // Without a form, or with the cursor at position 1 or before, nothing is saved and the answer is
  // true. Otherwise SAVEGETS is called with the negation of `check`, and the final true is the
  // answer when SAVEGETS is not registered.
  return !form || form->activePos() <= 1 || callLogicalIfRegistered(rt, forms::names::kSaveGets, {Value::logical(!check)}, true);
}

bool editing(Runtime& rt, std::string_view source) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  // An active position of 0 means no field is active, so an unknown source never counts as being
  // edited.
  return form && form->activePos() > 0 && form->activePos() == form->getPos(source);
}

}  // namespace kob::journal
