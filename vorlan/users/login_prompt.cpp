// The login form over the form engine and its password check.
#include "vorlan/users/login_prompt.h"

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/login_attempt.h"
#include "vorlan/users/password_seal.h"
#include "vorlan/users/user_table.h"

namespace kob::users {
namespace {

// Runs the login and first-password forms through the form engine, passing values through private
// variables the forms read and write. formPrompt clears LoginAttempt, declares CUTENOME and
// CUTEPWD in a PrivateScope and runs dataEntry. The form's checks call isAUser, which tests the
// typed pair against the user table and records the accepted name, padded password and code. After
// the form ends, formPrompt reads that record back, so it returns only a pair that isAUser
// accepted and the form confirmed. firstPasswordForm repeats its form until both entries match and
// are not blank.
constexpr const char* kFormName = "getute";
constexpr const char* kFirstPasswordForm = "primpwd";

// Callers also test the result, so a missing form gives nullopt after the error is raised.
std::optional<forms::FormSpec> formNamed(Runtime& rt, const char* name) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, name);
  if (!form) rt.raise(makeError(0, 1011, "Vorlan", std::string("Object v") + name + " not found", "FLocate()"));
  return form;
}

std::string textOf(const Value* v) { return v && v->isText() ? v->textCopy() : std::string(); }

// The name typed in the running form.
std::string typedName(Runtime& rt) {
  // The form's values live in the array variable named like the form, with the name field first. A
  // missing variable, a non-array or an empty array gives an empty name.
  const Value* form = rt.service<Variables>().find(kFormName);
  const ArrayData* items = form ? form->asArray() : nullptr;
  return items && !items->items.empty() ? textOf(&items->items[0]) : std::string();
}


}  // namespace

bool isAUser(Runtime& rt) {
  auto users = UserTable::opened(rt);
  if (!users) return false;
  // Normalised the same way as the name kept in LoginAttempt, so "  abc" and "ABC" compare equal.
  const std::string name = upperAscii(trimmed(typedName(rt)));
  if (name.empty()) {  // the name's own check comes first
    forms::msgStop(rt, "Valore errato o non ammesso", "ERRORE");
    return false;
  }
  // _VAR holds the password field's value; padding turns "abc" into "ABC" plus five blanks, the
  // form LoginAttempt keeps.
  const std::string password = paddedPassword(textOf(rt.service<Variables>().find("_VAR")));
  LoginAttempt& attempt = rt.service<LoginAttempt>();
  // The same pair validated a second time (the field's check, then F10) reuses the accepted code
  // and only repositions the table, with no second password check.
  if (auto code = attempt.sameAs(name, password)) return users->seekCode(*code);
  LoginCheck check = checkLogin(rt, *users, name, password);
  if (!check.ok) {
    forms::msgStop(rt, check.message, "ERRORE DI AUTENTICAZIONE");
    return false;
  }
  // Leaves the table on the user's record, as callers of ISAUSER expect.
  users->seekCode(check.code);
  attempt.accept({name, password, check.code});
  return true;
}

std::optional<Credentials> formPrompt(Runtime& rt, const std::string& defaultName) {
  std::optional<forms::FormSpec> form = formNamed(rt, kFormName);
  if (!form) return std::nullopt;
  // A refused password can be left upwards to correct the name.
  form->backUnchecked = true;
  LoginAttempt& attempt = rt.service<LoginAttempt>();
  // Cleared before and after the form, so an acceptance from an earlier prompt can never be
  // returned.
  attempt.clear();
  PrivateScope scope(rt);
  scope.declare("CUTENOME", Value::text(padRight(upperAscii(defaultName), 20)));
  scope.declare("CUTEPWD", Value::text(std::string(8, ' ')));
  const bool confirmed = forms::dataEntry(rt, *form);
  const std::optional<AcceptedLogin> accepted = attempt.accepted();
  attempt.clear();
  // Both are needed: a confirmed form whose pair was never accepted gives nullopt, and so does Esc
  // after an acceptance.
  if (!confirmed || !accepted) return std::nullopt;
  return Credentials{accepted->name, accepted->password, accepted->code};
}

std::optional<std::string> firstPasswordForm(Runtime& rt, const std::string& userName) {
  std::optional<forms::FormSpec> form = formNamed(rt, kFirstPasswordForm);
  if (!form) return std::nullopt;
  // Each round gets a fresh scope, so both fields start blank again after a mismatch.
  for (;;) {
    PrivateScope scope(rt);
    scope.declare("CPWDNUOVA", Value::text(std::string(kSealWidth, ' ')));
    scope.declare("CPWDRIPETI", Value::text(std::string(kSealWidth, ' ')));
    if (!forms::dataEntry(rt, *form)) return std::nullopt;
    const std::string typed = paddedPassword(textOf(rt.service<Variables>().find("CPWDNUOVA")));
    const std::string again = paddedPassword(textOf(rt.service<Variables>().find("CPWDRIPETI")));
    // A blank first entry is refused even when both entries are blank. The comparison is on padded
    // upper-case text, so "abc" and "ABC" match.
    if (typed != std::string(kSealWidth, ' ') && sameBytes(typed, again)) return typed;
    forms::msgStop(rt, "Le due password non coincidono: ripetere l'impostazione per " + userName + ".",
                   "ERRORE DI AUTENTICAZIONE");
  }
}

}  // namespace kob::users
