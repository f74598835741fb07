// SettingsFields: what the field functions of the settings forms need of the
// running form: the value under examination (`_VAR`), whether the form is
// still being filled (`_INIT`), the fields of the current form by source
// name, and text written beside the active field (VRL_DISPOUTAT).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::company {

class SettingsFields {
 public:
  static Value var(Runtime& rt);
  // `_VAR` as text ("" when it is not a text).
  static std::string varText(Runtime& rt);
  static void setVar(Runtime& rt, const Value& v);
  static bool initializing(Runtime& rt);

  // The value of the current form's field whose source is `name`; nil when
  // there is no form or no such field.
  static Value get(Runtime& rt, std::string_view name);
  // Sets that field and draws it again; false when there is none.
  static bool set(Runtime& rt, std::string_view name, const Value& v);

  // Writes `text` beside the active field in the form's colour.
  static void showBeside(Runtime& rt, const std::string& text);
};

}  // namespace kob::company
