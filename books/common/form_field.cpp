// Writing a field of the running form.
#include "books/common/form_field.h"

#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::common {

forms::FormEngine* currentForm(Runtime& rt) { return rt.service<forms::CurrentForm>().form.get(); }

void setFormField(Runtime& rt, int offset, const std::string& text) {
  // _VAR is assigned for offset 0 before the form is checked, so it is written even when no form
  // is running.
  if (offset == 0) rt.service<Variables>().assign("_VAR", Value::text(text));
  forms::FormEngine* f = currentForm(rt);
  if (!f || !f->active()) return;
  int pos = f->activePos() + offset;
  // Positions are 1-based: with activePos 3 and offset 2, field 5 is written. A position outside
  // 1..size() writes nothing.
  if (pos >= 1 && pos <= f->size()) f->get(pos).setValue(Value::text(text));
}

}  // namespace kob::common
