// The application shell's functions callable by name: THISAPP, ERRORSYS,
// DEFERROR, VRLSYSERR, ERRMSG, TRACENOW, GETDYNVARS, GETRELATIONS, LISTSETS,
// VRL_CSTR, VRL_PATHNORMALIZE, VRL_SCREENSHOT; and the class VRLAPP of the
// application object (its members, SetColor and SeekResource) in the class
// table.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::app {

void registerAppFunctions(Runtime& rt);
void registerAppClass(Runtime& rt);

}  // namespace kob::app
