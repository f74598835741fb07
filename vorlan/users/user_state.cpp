// The current user and its mirror in the application object.
#include "vorlan/users/user_state.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/lang/runtime.h"
#include "vorlan/forms/engine/form_engine_tooltip.h"
#include "vorlan/users/app_members.h"

namespace kob::users {
namespace {

// Takes the account name from the system's user database for the effective user id, then from the
// USER environment variable, and is empty when neither is available.
std::string systemAccount() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  const char* u = std::getenv("USER");
  return u ? u : "";
}

}  // namespace

UserState::UserState() : account_(systemAccount()) {}

void UserState::setCode(Runtime& rt, const std::string& code) {
  code_ = code;
  setAppMember(rt, "cUser", Value::text(code));
}

// One flag drives three places: the stored value, the forms' tooltips and the application member
// lHelp.
void UserState::setHelp(Runtime& rt, bool on) {
  help_ = on;
  rt.service<forms::FormHelp>().on = on;
  setAppMember(rt, "lHelp", Value::logical(on));
}

}  // namespace kob::users
