// The running form as the asset checks see it: a field's value by its
// source, with the field being edited read from `_VAR`; a field written
// and drawn again (the edited one through `_VAR` too).
#pragma once

#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

// Whether the field being edited has this source.
bool editing(Runtime& rt, std::string_view source);
// The field's value (`_VAR` for the edited one); nil without such a field.
Value fieldValue(Runtime& rt, std::string_view source);
double fieldNumber(Runtime& rt, std::string_view source);
std::string fieldString(Runtime& rt, std::string_view source);
Date fieldDate(Runtime& rt, std::string_view source);
// Writes the field and draws it; nothing without such a field.
void setField(Runtime& rt, std::string_view source, const Value& v);
// The same for the field `offset` places after the one of `source` (a
// display field without a source of its own).
void setFieldAfter(Runtime& rt, std::string_view source, int offset, const Value& v);

}  // namespace kob::assets
