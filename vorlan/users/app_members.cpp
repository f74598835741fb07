// Member assignment on the application object by name.
#include "vorlan/users/app_members.h"

#include "platform/lang/classes.h"
#include "platform/lang/runtime.h"

namespace kob::users {

void setAppMember(Runtime& rt, const char* member, const Value& v) {
  const FunctionRegistry::Entry* e = rt.functions().find("THISAPP");
  if (!e || !e->fn) return;
  Args none(nullptr, nullptr, 0);
  Value app = e->fn(rt, none);
  if (app.asObject()) rt.service<ClassTable>().assign(rt, *app.asObject(), member, v);
}

}  // namespace kob::users
