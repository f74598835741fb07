// Writing the field of the running form that a company look-up or check
// fills: the active field (offset 0, through _VAR as well) or a neighbour.
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::company {

// Writes `text` into the field `offset` places after the active one of the
// current form (0: the active field itself, and _VAR); nothing when there is
// no such form or field.
void setFormField(Runtime& rt, int offset, const std::string& text);

}  // namespace kob::company
