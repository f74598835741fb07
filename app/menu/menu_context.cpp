// The menu context read from the rights, the public variables and the switches.
#include "app/menu/menu_context.h"

#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/users/user_login.h"
#include "vorlan/util/command_line.h"

namespace kob::menu {

MenuContext MenuContext::current(Runtime& rt) {
  MenuContext c;
  c.fullRights = users::okUte(rt, kRightFullMenu, false);
  Variables& vars = rt.service<Variables>();
  if (const Value* maga = vars.find("MAGA")) c.warehouse = maga->asLogical();
  if (const Value* codaz = vars.find("CODAZ")) c.company = trimRight(codaz->textCopy());
  c.launcher = rt.service<util::CommandLine>().switchValue("/R:") == "DJQ";
  return c;
}

}  // namespace kob::menu
