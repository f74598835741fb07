// Adapters from expression arguments to the user functions.
#include "vorlan/users/user_functions.h"

#include "platform/lang/program_exit.h"
#include "platform/lang/runtime.h"
#include "vorlan/users/card_fields.h"
#include "vorlan/users/card_screens.h"
#include "vorlan/users/login_prompt.h"
#include "vorlan/users/right_texts.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_presence.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/users_names.h"

namespace kob::users {
namespace {

// A missing or non-numeric argument gives `fallback`. A number is truncated toward zero by the
// cast.
int intArg(Args& a, int i, int fallback) {
  return a.size() > i && a[i].isNumber() ? static_cast<int>(a[i].asNumber()) : fallback;
}

// The result of a login step; the run ends when the user chose to leave.
Value loginResult(Runtime& rt, bool ok) {
  // Only a failed step with the quit request set ends the run. A failure for any other reason
  // returns false to the expression.
  if (!ok && rt.service<UserState>().quitRequested()) throw ProgramExit(0);
  return Value::logical(ok);
}

Value fnOkUte(Runtime& rt, Args& a) {
  // The message is shown unless a logical second argument turns it off. A missing right becomes 0,
  // which passes only the supervisor code.
  const bool message = a.size() > 1 && a[1].isLogical() ? a[1].asLogical() : true;
  return Value::logical(okUte(rt, intArg(a, 0, 0), message));
}

Value fnLogin(Runtime& rt, Args&) {
  // The quit request is cleared first, so one left by an earlier login cannot end this run. When
  // the table cannot be had, the result is false with no prompt.
  rt.service<UserState>().clearQuit();
  auto users = UserTable::opened(rt);
  return loginResult(rt, users && login(rt, *users));
}

Value fnLogout(Runtime& rt, Args&) {
  logout(rt);
  return Value();
}

Value fnGetUser(Runtime& rt, Args& a) {
  const bool ask = a.size() > 0 && a[0].isLogical() && a[0].asLogical();
  // Only a logical true forces the form. Any other argument lets getUser log in the system
  // account's user without asking, when that user needs no password.
  return loginResult(rt, getUser(rt, ask, formPrompt, firstPasswordForm));
}

Value fnChangeUser(Runtime& rt, Args&) {
  // logout releases the login lock and closes every table before the form is always shown.
  logout(rt);
  return loginResult(rt, getUser(rt, true, formPrompt, firstPasswordForm));
}

Value fnIsAUser(Runtime& rt, Args&) { return Value::logical(isAUser(rt)); }
Value fnIAmAlone(Runtime& rt, Args&) { return Value::logical(iAmAlone(rt)); }
Value fnAnagUser(Runtime& rt, Args&) { return Value::logical(anagUser(rt)); }
Value fnUteAut(Runtime& rt, Args&) { return Value::logical(uteAut(rt)); }
Value fnLkpUte(Runtime& rt, Args&) { return Value::logical(lkpUte(rt)); }
// A missing bit argument is passed as -1.
Value fnBitVal(Runtime& rt, Args& a) { return Value::text(bitVal(rt, intArg(a, 0, -1))); }
Value fnURights(Runtime& rt, Args& a) { return Value::logical(uRights(rt, intArg(a, 0, 0))); }
// Always eight blanks: no stored password is given back.
Value fnGetPwd(Runtime&, Args&) { return Value::text(std::string(8, ' ')); }
Value fnSaveUte(Runtime& rt, Args&) { return Value::logical(saveUte(rt)); }
Value fnPwdEdit(Runtime& rt, Args&) { return Value::logical(pwdEdit(rt)); }
Value fnSysAbil(Runtime& rt, Args&) { return Value::logical(sysAbil(rt)); }
Value fnSaveAbil(Runtime& rt, Args&) { return Value::logical(saveAbil(rt)); }

}  // namespace

// A second registration of the same name depends on the registry. Here each name appears once, and
// GETUSER takes its name from the shared names constant.
void registerUserFunctions(Runtime& rt) {
  FunctionRegistry& r = rt.functions();
  r.add("OKUTE", fnOkUte);
  r.add("LOGIN", fnLogin);
  r.add("LOGOUT", fnLogout);
  r.add(names::kGetUser, fnGetUser);
  r.add("CHANGEUSER", fnChangeUser);
  r.add("ISAUSER", fnIsAUser);
  r.add("IAMALONE", fnIAmAlone);
  r.add("ANAGUSER", fnAnagUser);
  r.add("UTEAUT", fnUteAut);
  r.add("LKPUTE", fnLkpUte);
  r.add("BITVAL", fnBitVal);
  r.add("URIGHTS", fnURights);
  r.add("GETPWD", fnGetPwd);
  r.add("SAVEUTE", fnSaveUte);
  r.add("PWDEDIT", fnPwdEdit);
  r.add("SYSABIL", fnSysAbil);
  r.add("SAVEABIL", fnSaveAbil);
}

}  // namespace kob::users
