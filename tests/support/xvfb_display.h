// A virtual X display for the tests of the program's window: Xvfb started
// on a display number nobody uses (its lock file is claimed by Xvfb itself;
// a number taken meanwhile makes it fail, and the next one is tried), with a
// screen of the size asked, stopped by the destructor. The test's DISPLAY
// names it while it runs. Every wait is bounded.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace kob::testing {

class XvfbDisplay {
 public:
  // Starts Xvfb with a screen of width x height x 24; running() tells
  // whether it came up.
  XvfbDisplay(int width, int height) {
    xvfb_ = findInPath("Xvfb");
    if (xvfb_.empty()) return;
    const char* old = std::getenv("DISPLAY");
    oldDisplay_ = old ? old : "";
    hadDisplay_ = old != nullptr;
    for (int n = 90 + static_cast<int>(getpid() % 400); n < 990 && pid_ <= 0; n += 7) tryStart(n, width, height);
  }
  ~XvfbDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (hadDisplay_)
      setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool installed() const { return !xvfb_.empty(); }
  bool running() const { return pid_ > 0; }
  const std::string& name() const { return name_; }

  // Runs an X tool on this display; its standard output.
  std::string tool(std::vector<std::string> args, int* exitCode = nullptr) const {
    args[0] = findInPath(args[0]);
    int status = -1;
    std::string out = args[0].empty() ? std::string() : runProgram(args, status, 30);
    if (exitCode) *exitCode = status;
    return out;
  }

 private:
  void tryStart(int n, int width, int height) {
    const std::string display = ":" + std::to_string(n);
    if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) return;
    std::vector<std::string> args = {xvfb_, display, "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, xvfb_.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return;  // the number was taken: try the next
      if (std::filesystem::exists(socket)) {
        pid_ = pid;
        name_ = display;
        setenv("DISPLAY", display.c_str(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  std::string xvfb_;
  std::string oldDisplay_;
  bool hadDisplay_ = false;
  pid_t pid_ = -1;
  std::string name_;
};

// A fixture over Base whose tests share one virtual display of 1920 x 1080,
// started for the suite: the window library stays connected to the first
// display it used, so the tests of a process keep one.
template <class Base>
class XvfbSuiteOver : public Base {
 protected:
  static void SetUpTestSuite() { display_ = new XvfbDisplay(1920, 1080); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  static XvfbDisplay& display() { return *display_; }

 private:
  static inline XvfbDisplay* display_ = nullptr;
};

}  // namespace kob::testing
