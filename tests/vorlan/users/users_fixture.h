// A company folder with the table layer ready, the form engine, the pick
// lists, the master driver and the user functions registered, and the
// user forms of resources/forms in the form catalog; helpers to put users
// in `tabe` and read their raw fields.
#pragma once

#include "tests/support/resource_form.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/master/master_record.h"
#include "vorlan/users/password_seal.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::users::test {

using kob::testing::resourceForm;

// A name and password typed at login and what the check gives: accepted with
// the user's code, or refused with the message shown.
struct CredentialCase {
  const char* name;
  const char* password;
  bool ok;
  const char* code;
  const char* message;
};

class UsersTest : public data::test::DataTest {
 protected:
  UsersTest() {
    registerLanguageFunctions(rt);
    forms::registerFormEngine(rt);
    forms::registerKeyFunctions(rt);
    forms::registerPickListFunctions(rt);
    master::registerMasterRecordFunctions(rt);
    registerUserFunctions(rt);
    for (const char* name : {"getute", "primpwd", "codute", "anagute", "sysabil"})
      rt.service<forms::FormCatalog>().add(resourceForm(name));
    state().setAccount("mario");
  }
  UserState& state() { return rt.service<UserState>(); }
  UserTable users() {
    auto t = UserTable::open(rt);
    EXPECT_TRUE(t.has_value());
    return *t;
  }
  // Appends a user; `password` blank: none.
  void addUser(const std::string& code, const std::string& name, uint16_t rights, char status = ' ',
               const std::string& password = "", char help = ' ') {
    UserRecord r;
    r.name = name;
    r.rights = rights;
    r.seal = sealPassword(rt, code, password);
    r.filler[0] = status;
    r.filler[33] = help;
    UserTable t = users();
    ASSERT_TRUE(t.append(code, r));
  }
  std::string field(const std::string& code, const char* name) {
    UserTable t = users();
    EXPECT_TRUE(t.seekCode(code)) << code;
    return t.text(name);
  }
};

}  // namespace kob::users::test
