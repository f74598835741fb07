// The screen functions that expressions call by name: SAVEBOX, RESTOREBOX,
// SETATTR, GETATTR, SPIN, SAVESCREENAPP and RESTSCREENAPP, over the console
// of the runtime.
#pragma once

namespace kob {

class Runtime;

void registerConsoleFunctions(Runtime& rt);

}  // namespace kob
