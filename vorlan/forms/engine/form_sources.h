// FormSources: the fields of a running form whose source is a variable or an
// element of an array variable ("daData", "M->Anno", "VP[13]"), kept in step
// with those variables while the form runs, so that every expression of the
// form (WHEN, VALID, decode, default, field and form keys) reads the values
// as they stand on the form, and a value an expression puts into such a
// variable shows in its field.
//
// Contract:
// - bind() after a field was loaded from its source: the field follows that
//   variable from then on. A plain name that is a field of the current work
//   area is a table field, not bound. The engine binds no password field:
//   what is typed there reaches its variable only when the form saves it.
// - push() before an expression: every bound field whose value changed since
//   the last step writes it to its variable.
// - pull() after it: every bound variable that an expression changed gives
//   its value to the field, drawn again; the result says whether the field
//   at `activePos` was among them.
// - restore() when the form ends unconfirmed: each variable this form wrote
//   and nothing changed since gets back the value it had before the form.
#pragma once

#include <string>
#include <vector>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class FormEngine;

class FormSources {
 public:
  void bind(Runtime& rt, int pos, const std::string& source, const Value& loaded);
  void push(Runtime& rt, FormEngine& form);
  bool pull(Runtime& rt, FormEngine& form, int activePos);
  void restore(Runtime& rt);
  bool empty() const { return bound_.empty(); }

 private:
  struct Bound {
    int pos = 0;
    std::string name;  // the variable
    int index = 0;     // 1-based element of an array variable; 0: the variable itself
    bool plainName = false;
    Value before;  // the variable's value before this form last wrote it
    Value synced;  // the value field and variable last agreed on
    bool written = false;  // the variable holds what this form wrote
  };
  // The variable (or element) behind `b`; null when it no longer exists or
  // the name is now a field of the current work area.
  Value* slot(Runtime& rt, const Bound& b) const;

  std::vector<Bound> bound_;
};

}  // namespace kob::forms
