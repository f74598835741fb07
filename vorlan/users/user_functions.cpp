// Adapters from expression arguments to the user functions.
#include "vorlan/users/user_functions.h"

#include "platform/lang/runtime.h"
#include "vorlan/users/login_form.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_presence.h"

namespace kob::users {
namespace {

Value fnOkUte(Runtime& rt, Args& a) {
  const int right = a.size() > 0 && a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0;
  const bool message = a.size() > 1 && a[1].isLogical() ? a[1].asLogical() : true;
  return Value::logical(okUte(rt, right, message));
}

Value fnLogin(Runtime& rt, Args&) {
  auto users = UserTable::opened(rt);
  return Value::logical(users && login(rt, *users));
}

Value fnLogout(Runtime& rt, Args&) {
  logout(rt);
  return Value();
}

Value fnGetUser(Runtime& rt, Args& a) {
  const bool ask = a.size() > 0 && a[0].isLogical() && a[0].asLogical();
  return Value::logical(getUser(rt, ask, LoginForm::prompt));
}

Value fnChangeUser(Runtime& rt, Args&) {
  logout(rt);
  return Value::logical(getUser(rt, true, LoginForm::prompt));
}

Value fnIAmAlone(Runtime& rt, Args&) { return Value::logical(iAmAlone(rt)); }

}  // namespace

void registerUserFunctions(Runtime& rt) {
  rt.functions().add("OKUTE", fnOkUte);
  rt.functions().add("LOGIN", fnLogin);
  rt.functions().add("LOGOUT", fnLogout);
  rt.functions().add("GETUSER", fnGetUser);
  rt.functions().add("CHANGEUSER", fnChangeUser);
  rt.functions().add("IAMALONE", fnIAmAlone);
}

}  // namespace kob::users
