// Registration of the bookkeeping modules listed in module_list.h: each
// module's register function is declared here from its line of the list and
// called in the list's order.
#include "app/modules.h"

#include "app/module_list.h"

#define KOB_DECLARE_MODULE(space, function) \
  namespace kob::space {                    \
  void function(Runtime& rt);               \
  }
KOB_MODULES(KOB_DECLARE_MODULE)
#undef KOB_DECLARE_MODULE

namespace kob::app {

void registerModules(Runtime& rt) {
#define KOB_REGISTER_MODULE(space, function) space::function(rt);
  KOB_MODULES(KOB_REGISTER_MODULE)
#undef KOB_REGISTER_MODULE
}

}  // namespace kob::app
