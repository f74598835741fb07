// Terminal smoke test: runs the demo program in a real terminal under tmux
// (a private server socket), types into its field with send-keys, reads the
// screen back with its attributes and checks the typed value in the field
// colour, then quits the demo. Skipped when tmux is missing. Every wait is
// bounded.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/console/palette.h"
#include "tests/support/tmux_session.h"

namespace kob::widgets {
namespace {

using kob::testing::TmuxSession;

constexpr int kWait = 5;  // seconds

std::string rgb(int index) {
  const Rgb c = Palette::defaultColour(index);
  return std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

TEST(TerminalSmoke, TypedValueShowsInTheFieldColour) {
  const std::string tmux = kob::testing::findInPath("tmux");
  KOB_REQUIRE_OUTSIDE(!tmux.empty(), "tmux is not installed");
  const std::string demo = std::string(KOB_BINARY_DIR) + "/tests/platform/widgets/demo/widgets_demo";
  ASSERT_TRUE(std::filesystem::exists(demo)) << demo;

  TmuxSession session(tmux, "kobwidgets" + std::to_string(::getpid()));
  ASSERT_EQ(session.tmux({"new-session", "-d", "-x", "128", "-y", "40", demo}).status, 0);
  ASSERT_TRUE(session.waitFor("Ragione sociale", kWait)) << session.screen();

  session.type("rossi");
  ASSERT_TRUE(session.waitFor("ROSSI", kWait)) << session.screen();
  const std::string screen = session.colouredScreen();
  ASSERT_NE(screen.find("ROSSI"), std::string::npos) << screen;
  // The focused field is yellow (14) on red (4): its colour escapes come
  // just before the typed value.
  const std::string line = screen.substr(screen.rfind('\n', screen.find("ROSSI")) + 1);
  const std::string before = line.substr(0, line.find("ROSSI"));
  EXPECT_NE(before.find("38;2;" + rgb(14)), std::string::npos) << before;
  EXPECT_NE(before.find("48;2;" + rgb(4)), std::string::npos) << before;
  EXPECT_EQ(before.rfind("48;2;" + rgb(4)), before.rfind("48;2;")) << "the last background before it is the field's";

  // F10 through the terminal: the demo records the value.
  session.keys({"F10"});
  EXPECT_TRUE(session.waitFor("Registrato: ROSSI", kWait)) << session.screen();

  session.keys({"Escape"});
  EXPECT_TRUE(session.waitGone(kWait)) << "Esc ends the demo";
}

}  // namespace
}  // namespace kob::widgets
