// The texts of the error log: ERRMSG (an error's lines joined by "§"),
// TRACENOW (calls in progress, variables, open tables, settings) and its
// sections GETDYNVARS, GETRELATIONS and LISTSETS. Lines end with "\n".
// Values go through valueShortText; values of secret names are "***", and so
// are the arguments of a function (or failed operation) whose name speaks of
// a secret (CHECKPASSWORD, SETPIN...).
#pragma once

#include <string>

#include "platform/core/error.h"
#include "platform/lang/runtime.h"

namespace kob::dbf {
class WorkArea;
}

namespace kob::app {

// "§" + subsystem, "/" + subcode in 10 columns, "§" + description,
// "§File: ", "§Istruzione: ", "§Espressione: " (when the error comes from an
// expression), "§Errore Dos: " in 10 columns, "§Parametro n: " per argument.
std::string errorMessageText(const ErrorObject& e);

enum class VarScope { kPublic, kPrivate };
// One line per visible variable, most recent first: "\n(T) NAME := value".
std::string dynamicVarsText(Runtime& rt, VarScope scope);
// The relations of a work area, one line each.
std::string relationsText(Runtime& rt, dbf::WorkArea& area);
// Every setting, one line each: name padded to 15 + " := " + value.
std::string settingsText(const Runtime& rt);
// The open work areas section.
std::string workAreasText(Runtime& rt);
// The whole trace: the calls in progress without the `skip` innermost, the
// variables, the work areas and the settings.
std::string traceText(Runtime& rt, int skip);

}  // namespace kob::app
