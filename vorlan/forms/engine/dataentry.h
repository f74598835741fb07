// DATAENTRY: runs a form with its protocol variables (`GETLIST`, `_INIT`,
// `_VAR`, `_EXITKEY` and the array named after the form), created as
// privates that live as long as the call; and the registration of the form
// engine's functions and classes.
//
//   FormSpec f; f.name = "ricmov"; ... ;
//   if (dataEntry(rt, f)) ...   // true unless the form ended with Esc
#pragma once

#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/core/value.h"
#include "vorlan/forms/engine/form_engine_form.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

// Runs the form; numeric top and left replace the form's own. Always in a
// window of its own, removed at the end. Returns true unless escaped.
bool dataEntry(Runtime& rt, const FormSpec& desc, const Value& top = Value(), const Value& left = Value());

// Framework error 1100 "Get name not found" (subsystem "Vorlan").
Ref<ErrorObject> getNameError(std::string operation, const Value& name);

// DATAENTRY, THISFORM, GETVAL, GETPOS, GETBYNAME, FORCEREPL, ALL_VALID,
// SAVEGETS, _LGET, BLANKGET, VRL_DISPOUTAT, KEY2DESCR, TABENTRY and the classes
// VRL_GETLIST and VRL_GET.
void registerFormEngine(Runtime& rt);

}  // namespace kob::forms
