// A company folder with the table layer ready and the user functions
// registered; helpers to put users in `tabe` and read their raw fields.
#pragma once

#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/users/password_seal.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::users::test {

class UsersTest : public data::test::DataTest {
 protected:
  UsersTest() {
    registerUserFunctions(rt);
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
