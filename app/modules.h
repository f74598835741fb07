// Registers the functions of every bookkeeping module of module_list.h.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::app {

void registerModules(Runtime& rt);

}  // namespace kob::app
