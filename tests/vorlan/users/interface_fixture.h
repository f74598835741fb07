// The users' fixture with a stand-in for the application object (the
// members login writes) and a way to put an interface record in `tabe`.
#pragma once

#include "platform/lang/classes.h"
#include "tests/support/fake_app.h"
#include "users_fixture.h"
#include "vorlan/users/user_interface.h"

namespace kob::users::test {

// Stands in for the application object: the members login writes.
class FakeApp : public Object {
 public:
  std::string_view className() const override { return "FAKEAPP"; }
  std::string cColors, cFont = "Consolas", cUser;
  bool lHelp = true;
};

class InterfaceTest : public UsersTest {
 protected:
  InterfaceTest() {
    kob::testing::installFakeApp<FakeApp>(
        rt, {{"cColors", &FakeApp::cColors}, {"cFont", &FakeApp::cFont}, {"cUser", &FakeApp::cUser}},
        {{"lHelp", &FakeApp::lHelp}});
  }
  FakeApp& app() { return kob::testing::fakeApp<FakeApp>(rt); }
  void addInterface(const std::string& code, const std::string& descr, const std::string& filler) {
    UserTable t = users();
    dbf::WorkArea& a = t.area();
    ASSERT_TRUE(a.append(false));
    a.put(a.fieldPos("TIPO") - 1, Value::text(std::string(1, kInterfaceKind)));
    a.put(a.fieldPos("CODICE") - 1, Value::text(code));
    a.put(a.fieldPos("DESCR") - 1, Value::text(descr));
    a.put(a.fieldPos("FILLER") - 1, Value::text(filler));
    a.commit();
    a.unlock(a.recno());
  }
};

}  // namespace kob::users::test
