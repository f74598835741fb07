// The running form as the look-ups and checks of the modules see it: the
// current form, and the writing of the field a look-up or check fills (the
// active field, offset 0, through _VAR as well, or a neighbour).
#pragma once

#include <string>

namespace kob {
class Runtime;
}
namespace kob::forms {
class FormEngine;
}

namespace kob::common {

// The form being run, or nullptr.
forms::FormEngine* currentForm(Runtime& rt);

// Writes `text` into the field `offset` places after the active one of the
// current form (0: the active field itself, and _VAR); nothing when there is
// no such form or field.
void setFormField(Runtime& rt, int offset, const std::string& text);

}  // namespace kob::common
