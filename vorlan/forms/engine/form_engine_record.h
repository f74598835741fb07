// The bridge from a form record of the resource file to the form engine's
// FormSpec: the record's elements taken as they are (macro strings still
// unevaluated: the engine evaluates them when it reads the form).
#pragma once

#include <string>

#include "vorlan/forms/engine/form_engine_form.h"
#include "vorlan/forms/engine/form_record.h"

namespace kob::forms {

FormSpec formSpecOf(const FormRecord& record, std::string name);

}  // namespace kob::forms
