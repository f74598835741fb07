// Short texts of values for the error log: VRL_CSTR, and the rule that keeps
// secrets out of logs (a variable or setting whose name speaks of a
// password, PIN, key, secret or token is written as "***").
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob::app {

// An object gives its class name; anything else its literal as expressions
// write it ("text" in quotes, 12.5, .T., NIL, STOD("20240131"), {1,"a"}),
// cut to 60 characters with " ..." added when longer.
std::string valueShortText(const Value& v);

// True when a name (any case) holds PASS, PWD, PSW, PIN, KEY, SECRET,
// TOKEN, CHIAVE or CREDENZ: its value must not be written anywhere.
bool isSecretName(std::string_view name);

// valueShortText, or "***" for a secret name; the user and password of a
// web address inside a text become "***".
std::string loggedValueText(std::string_view name, const Value& v);

}  // namespace kob::app
