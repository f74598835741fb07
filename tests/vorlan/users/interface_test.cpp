// The user's interface record at login: colours and font.
#include <gtest/gtest.h>

#include "platform/lang/classes.h"
#include "tests/support/fake_app.h"
#include "users_fixture.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/users/user_interface.h"

namespace kob::users::test {
namespace {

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

// 30 colour bytes, slot n holding n + 0x40.
std::string someColours() {
  std::string c;
  for (int n = 1; n <= 30; ++n) c += static_cast<char>(0x40 + n);
  return c;
}

TEST_F(InterfaceTest, LoginAppliesColoursAndFont) {
  struct Case {
    const char* what;
    bool record;
    std::string descr;
    std::string filler;
    bool coloursChange;
    const char* font;
  };
  const std::string defaults = forms::ColourSlots().bytes();
  const Case cases[] = {
      {"both", true, someColours(), "  Courier New", true, "Courier New"},
      {"only the font", true, "", "Lucida Console", false, "Lucida Console"},
      {"only the colours", true, someColours(), "", true, "Consolas"},
      {"another user's", false, someColours(), "Courier New", false, "Consolas"},
  };
  int n = 2;
  for (const Case& c : cases) {
    const std::string code = "00" + std::to_string(++n);
    rt.service<forms::ColourSlots>().setBytes(defaults);
    rt.service<kob::testing::FakeAppHolder<FakeApp>>().app = makeRef<FakeApp>();
    addUser(code, std::string("UTENTE") + code, 0);
    addInterface(c.record ? code : "099", c.descr, c.filler);
    UserTable t = users();
    ASSERT_TRUE(t.seekCode(code));
    const uint32_t at = t.area().recno();
    ASSERT_TRUE(login(rt, t)) << c.what;
    EXPECT_EQ(t.area().recno(), at) << c.what;
    EXPECT_EQ(app().cUser, code) << c.what;
    EXPECT_EQ(rt.service<forms::ColourSlots>().bytes(), c.coloursChange ? someColours() : defaults) << c.what;
    EXPECT_EQ(app().cColors, c.coloursChange ? someColours() : "") << c.what;
    EXPECT_EQ(app().cFont, c.font) << c.what;
  }
}

}  // namespace
}  // namespace kob::users::test
