// The application object: colour slots, THISAPP registration, folders.
#include <gtest/gtest.h>

#include "app/app_object.h"
#include "app/app_registry.h"
#include "platform/lang/recover.h"
#include "vorlan/util/path_normalize.h"

namespace kob::app {
namespace {

// Slot 8 starts at 0x4F. setColor with one argument only reads, with two it returns the old value
// and stores the new one. Slot 8 lands at index 7, so slots count from 1, and there are 30 of
// them.
TEST(AppObject, SetColorReturnsTheOldAttributeAndStoresTheNewOne) {
  VrlApp app;
  EXPECT_EQ(app.setColor(8), 0x4F);
  EXPECT_EQ(app.setColor(8, 31), 0x4F);
  EXPECT_EQ(app.setColor(8), 31);
  EXPECT_EQ(static_cast<unsigned char>(app.cColors[7]), 31);
  EXPECT_EQ(app.cColors.size(), 30u);
}

TEST(AppObject, DefaultSlotsFollowTheTable) {
  struct Case {
    int slot;
    int attr;
  };
  for (Case c : {Case{1, 0x16}, Case{2, 0x70}, Case{7, 0x13}, Case{10, 0xE0}, Case{24, 0xB0}, Case{25, 0xA0},
                 Case{26, 0x0A}, Case{28, 0x1A}, Case{30, 0xA0}}) {
    VrlApp app;
    EXPECT_EQ(app.setColor(c.slot), c.attr) << "slot " << c.slot;
  }
  VrlApp app;
  // Slots 0 and 31 lie outside 1 to 30. They return 0 and change nothing, as the comparison with
  // the defaults shows.
  EXPECT_EQ(app.setColor(0, 5), 0);
  EXPECT_EQ(app.setColor(31, 5), 0);
  EXPECT_EQ(app.cColors, VrlApp::defaultColours());
}

TEST(AppRegistry, SecondRegistrationRaises1999AndKeepsTheFirst) {
  Runtime rt;
  auto& reg = rt.service<AppRegistry>();
  auto first = makeRef<VrlApp>();
  auto second = makeRef<VrlApp>();
  EXPECT_TRUE(reg.registerApp(first));
  Ref<ErrorObject> err;
  // recover captures the raised error into err, and the registry still holds the first object.
  EXPECT_FALSE(recover(rt, [&] { return reg.registerApp(second); }, &err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->subCode, 1999);
  EXPECT_EQ(err->description, "App object redefine error");
  EXPECT_EQ(err->operation, "ThisApp()");
  EXPECT_EQ(err->subsystem, "Vorlan");
  EXPECT_EQ(reg.app(), first.get());
}

TEST(AppRegistry, UndefinedAppRaises1998UnlessAllowed) {
  Runtime rt;
  auto& reg = rt.service<AppRegistry>();
  // With false, app() returns null instead of raising.
  EXPECT_EQ(reg.app(false), nullptr);
  Ref<ErrorObject> err;
  EXPECT_FALSE(recover(rt, [&] { return reg.app(); }, &err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->subCode, 1998);
  EXPECT_EQ(err->description, "App object undefined error");
}

TEST(AppPathNormalize, SeparatorsAndFinalSlash) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Backslashes become slashes and a final slash is added when missing. "mem:" alone and the empty
  // path stay unchanged.
  for (Case c : {Case{"C:\\dati\\x", "C:/dati/x/"}, Case{"/opt/kob", "/opt/kob/"}, Case{"/opt/kob/", "/opt/kob/"},
                 Case{"mem:", "mem:"}, Case{"MEM:", "MEM:"}, Case{"mem:tmp", "mem:tmp/"}, Case{"", ""}})
    EXPECT_EQ(util::pathNormalize(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kob::app
