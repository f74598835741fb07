// The hot keys the application binds at start.
#include <gtest/gtest.h>

#include "app/main_program.h"
#include "app_fixture.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/variables.h"

namespace kob::app {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

Value countHardcopy(Runtime& rt, Args&) {
  Value& v = rt.service<Variables>().declarePublic("HARDCOPIES");
  v = Value::number(v.asNumber() + 1);
  return Value();
}

Value keepInfo(Runtime& rt, Args& a) {
  rt.service<Variables>().setPublic("INFO", a[0]);
  return Value();
}

class AppHotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program runs with its data, output and log folders under the temporary folder; the
    // screenshot test looks for the picture in the "/o" folder.
    app_ = std::make_unique<testing::AppRuntime>(
        dir_.str() + "/kob", std::vector<std::string>{"/D:" + dir_.str() + "/d", "/O:" + dir_.str() + "/o",
                                                      "/L:" + dir_.str() + "/l"});
    // F1 is bound before start so that BindingsAfterStart can check that MainProgram::run drops
    // it; a binding made now does not survive start.
    app_->rt().service<Console>().hotKeys().bind(key::kF1, [](Runtime&, int) { return Value::logical(true); });
    // The whole program runs here, before each test; only the hot keys it leaves bound are then
    // exercised.
    ASSERT_EQ(app_->run([&](Runtime& rt) { return MainProgram::run(rt, app_->start()); }), 0);
  }
  Console& console() { return app_->rt().service<Console>(); }

  TempDir dir_;
  std::unique_ptr<testing::AppRuntime> app_;
};

TEST_F(AppHotKeysTest, BindingsAfterStart) {
  const HotKeys& keys = console().hotKeys();
  // The failing code is streamed so a missing binding names itself.
  for (int code : {key::kClose, key::kRightDown, key::kAltF1, key::kCtrlF1}) EXPECT_TRUE(keys.contains(code)) << code;
  EXPECT_FALSE(keys.contains(key::kF1));
}

TEST_F(AppHotKeysTest, RightButtonQueuesEsc) {
  // The right button returns control at once and only leaves Esc waiting in the input queue, which
  // peek reads without taking it.
  ASSERT_TRUE(console().runHotKey(key::kRightDown));
  auto next = console().queue().peek();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->code, key::kEsc);
}

TEST_F(AppHotKeysTest, CloseBoxTellsToLeaveFromTheMenu) {
  app_->rt().functions().add("VRL_MSGINFO", keepInfo);
  ASSERT_TRUE(console().runHotKey(key::kClose));
  EXPECT_EQ(app_->rt().service<Variables>().find("INFO")->asText(), "Utilizzare 'Esci' dal menu principale");
}

TEST_F(AppHotKeysTest, CloseBoxShowsTheMessageBoxAndWaits) {
  try {
    console().runHotKey(key::kClose);
    FAIL() << "the message box did not wait for a key";
  } catch (const InputExhausted& e) {
    EXPECT_NE(e.screenDump().find("Utilizzare 'Esci' dal menu principale"), std::string::npos) << e.screenDump();
  }
}

TEST_F(AppHotKeysTest, AltF1PrintsAndCtrlF1SavesAScreenshot) {
  app_->rt().functions().add("HARDCOPY", countHardcopy);
  ASSERT_TRUE(console().runHotKey(key::kAltF1));
  EXPECT_EQ(app_->rt().service<Variables>().find("HARDCOPIES")->asNumber(), 1);
  app_->rt().functions().add("VRL_MSGINFO", keepInfo);
  Value saved;
  // Ctrl-F1 hands its result back through the out parameter, which must be logical true.
  ASSERT_TRUE(console().runHotKey(key::kCtrlF1, &saved));
  EXPECT_TRUE(saved.asLogical());
  std::vector<std::string> shots;
  for (const auto& e : fs::directory_iterator(dir_.path() / "o")) {
    std::string name = e.path().filename().string();
    // A screenshot counts only if its name is exactly 29 characters: the 11 of "kob_screen_", 14
    // more, and the 4 of ".png".
    if (name.rfind("kob_screen_", 0) == 0 && name.size() == 11 + 14 + 4 && e.path().extension() == ".png")
      shots.push_back(name);
  }
  ASSERT_EQ(shots.size(), 1u);
  const Value* told = app_->rt().service<Variables>().find("INFO");
  ASSERT_NE(told, nullptr) << "the user is told where the picture went";
  // The message kept in INFO must name the very file found in the folder.
  EXPECT_NE(told->asText().find(shots.front()), std::string_view::npos) << told->asText();
}

}  // namespace
}  // namespace kob::app
