// The user's interface record at login: colours and font.
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::users::test {
namespace {

// 30 colour bytes, slot n holding n + 0x40.
std::string someColours() {
  std::string c;
  // Slot n holds 0x40 + n, so slot 1 is 0x41 and slot 30 is 0x5E, none of them a default.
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
  // The defaults come from a fresh ColourSlots before any case changes the service.
  const std::string defaults = forms::ColourSlots().bytes();
  // The last case stores its record under 099, so the user logging in has none: slots stay at
  // defaults, cColors stays empty and the font stays Consolas; the leading spaces of "  Courier
  // New" are trimmed.
  const Case cases[] = {
      {"both", true, someColours(), "  Courier New", true, "Courier New"},
      {"only the font", true, "", "Lucida Console", false, "Lucida Console"},
      {"only the colours", true, someColours(), "", true, "Consolas"},
      {"another user's", false, someColours(), "Courier New", false, "Consolas"},
  };
  int n = 2;
  for (const Case& c : cases) {
    // With n starting at 2, the four cases use codes 003 to 006.
    const std::string code = "00" + std::to_string(++n);
    // Slots and app are reset each case so an earlier login's colours or font cannot leak.
    rt.service<forms::ColourSlots>().setBytes(defaults);
    rt.service<kob::testing::FakeAppHolder<FakeApp>>().app = makeRef<FakeApp>();
    addUser(code, std::string("UTENTE") + code, 0);
    addInterface(c.record ? code : "099", c.descr, c.filler);
    UserTable t = users();
    ASSERT_TRUE(t.seekCode(code));
    const uint32_t at = t.area().recno();
    ASSERT_TRUE(login(rt, t)) << c.what;
    // Login must leave the user table on the record it was given.
    EXPECT_EQ(t.area().recno(), at) << c.what;
    EXPECT_EQ(app().cUser, code) << c.what;
    EXPECT_EQ(rt.service<forms::ColourSlots>().bytes(), c.coloursChange ? someColours() : defaults) << c.what;
    EXPECT_EQ(app().cColors, c.coloursChange ? someColours() : "") << c.what;
    EXPECT_EQ(app().cFont, c.font) << c.what;
  }
}

}  // namespace
}  // namespace kob::users::test
