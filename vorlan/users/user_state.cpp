// The current user and its mirror in the application object.
#include "vorlan/users/user_state.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/lang/classes.h"
#include "platform/lang/runtime.h"

namespace kob::users {
namespace {

std::string systemAccount() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  const char* u = std::getenv("USER");
  return u ? u : "";
}

void mirror(Runtime& rt, const char* member, const Value& v) {
  const FunctionRegistry::Entry* e = rt.functions().find("THISAPP");
  if (!e || !e->fn) return;
  Args none(nullptr, nullptr, 0);
  Value app = e->fn(rt, none);
  if (app.asObject()) rt.service<ClassTable>().assign(rt, *app.asObject(), member, v);
}

}  // namespace

UserState::UserState() : account_(systemAccount()) {}

void UserState::setCode(Runtime& rt, const std::string& code) {
  code_ = code;
  mirror(rt, "cUser", Value::text(code));
}

void UserState::setHelp(Runtime& rt, bool on) {
  help_ = on;
  mirror(rt, "lHelp", Value::logical(on));
}

}  // namespace kob::users
