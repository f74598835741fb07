// Member assignment on the application object by name.
#include "vorlan/users/app_members.h"

#include "platform/lang/classes.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"

namespace kob::users {

void setAppMember(Runtime& rt, const char* member, const Value& v) {
  std::optional<Value> app = callIfRegistered(rt, "THISAPP");
  if (app && app->asObject()) rt.service<ClassTable>().assign(rt, *app->asObject(), member, v);
}

}  // namespace kob::users
