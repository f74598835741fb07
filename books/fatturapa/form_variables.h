// The form's variables as the e-invoice functions read and write them beside
// the typed readers of Variables: a variable's text trimmed, the value typed
// in the running form, the field being checked (`_VAR`) and the journal
// document the e-invoice form is about.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "platform/console/console.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::fatturapa {

inline std::string trimmedVariable(Runtime& rt, std::string_view name) { return trimmed(rt.service<Variables>().text(name)); }

// The value typed in the running form's field of that source (the form
// assigns its variables only when it is confirmed), else the variable's.
inline Value formValue(Runtime& rt, std::string_view source) {
  if (forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get())
    if (const int pos = form->getPos(source); pos > 0 && pos != form->activePos()) return form->get(pos).value();
  if (source.find('[') == std::string_view::npos) return rt.service<Variables>().value(source);
  return evaluate(rt, source);
}
inline std::string formText(Runtime& rt, std::string_view source) {
  const Value v = formValue(rt, source);
  return v.isText() ? trimmed(v.textCopy()) : std::string();
}

// The variable and, when the running form shows it, its field set to `v`.
inline void setFormValue(Runtime& rt, std::string_view source, const Value& v) {
  rt.service<Variables>().assign(source, v);
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  const int pos = form ? form->getPos(source) : 0;
  if (pos <= 0 || pos == form->activePos()) return;
  forms::VrlGet& f = form->get(pos);
  f.setValue(v);
  if (f.hidden()) return;
  Screen& screen = rt.service<Console>().screen();
  const int row = screen.cursorRow(), col = screen.cursorCol();
  f.display(screen);
  screen.setCursor(row, col);
}

// A text padded with blanks to a field's width.
inline Value padded(const std::string& text, size_t width) { return Value::text(padRight(text, width)); }

// The field's value as a check changes it (`_VAR`).
inline void setField(Runtime& rt, const std::string& text) { rt.service<Variables>().assign("_VAR", Value::text(text)); }

// The journal document the form is about: MTDOC, MNDOC and MDATA.
inline std::string documentType(Runtime& rt) { return padRight(trimmedVariable(rt, "MTDOC"), 2); }
inline std::string documentNumber(Runtime& rt) { return padRight(rt.service<Variables>().text("MNDOC"), 6); }
inline Date documentDate(Runtime& rt) { return rt.service<Variables>().date("MDATA"); }

}  // namespace kob::fatturapa
