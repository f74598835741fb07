// The fields of the running form by source name, for the journal's field
// functions: the value being typed (the field's own value, already taken
// from the edit buffer when a VALID or a key runs) and its replacement,
// shown at once. A name that is not a field of the form reads nil and is
// not written.
#pragma once

#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/engine/vrl_get.h"

namespace kob::journal {

forms::VrlGet* formField(Runtime& rt, std::string_view source);
Value typedValue(Runtime& rt, std::string_view source);
void replaceTyped(Runtime& rt, std::string_view source, const Value& v);
// The grid row being typed written to its record (SAVEGETS), unless the
// cursor is in the first column; false when a field's check refuses.
// Without `check` the fields are written as typed.
bool writeTypedRow(Runtime& rt, bool check = true);
// Whether a field of that source is the one being edited.
bool editing(Runtime& rt, std::string_view source);

}  // namespace kob::journal
