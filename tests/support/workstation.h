// Supports for the tests of two workstations on one data folder: the test
// program starts a copy of itself (posix_spawn) that runs one named test as
// the second workstation, while the test itself is the first. Files in a
// shared folder are their meeting points; every wait is bounded.
//
// SteppedBackend: a headless console that, when the program waits for a key
// without a time limit and nothing is left to type, runs the next step (which
// may wait for a meeting point and give more keys) with the screen as it
// stands.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/snapshot_backend.h"

extern char** environ;

namespace kob::testing {

inline constexpr std::chrono::seconds kWorkstationBound{60};  // no wait of these tests lasts longer

class SteppedBackend : public SnapshotBackend {
 public:
  using Step = std::function<void(SteppedBackend&, const Screen&)>;
  std::deque<Step> steps;

  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    if (timeoutMs < 0 && scriptLeft() == 0 && !steps.empty()) {
      Step step = std::move(steps.front());
      steps.pop_front();
      step(*this, screen);
    }
    return SnapshotBackend::pump(queue, timeoutMs, screen);
  }
};

// Waits for a file to exist, within the bound.
inline bool waitForFile(const std::string& path) {
  auto until = std::chrono::steady_clock::now() + kWorkstationBound;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Creates a meeting-point file.
inline void touchFile(const std::string& path) { std::ofstream(path).put('1'); }

// The second workstation: this test program again, running only the test
// `filter` names, with `env` ("NAME=value") added to the environment; its
// standard output goes to `log`.
class Workstation {
 public:
  Workstation(const std::string& filter, const std::vector<std::string>& env, std::string log) : log_(std::move(log)) {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArg = "--gtest_filter=" + filter;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    std::vector<std::string> added = env;
    std::vector<char*> envp;
    for (char** p = environ; *p; ++p) envp.push_back(*p);
    for (std::string& e : added) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    started_ = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Workstation() {
    if (started_ && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  bool started() const { return started_; }
  // Whether it is still running (an ended one is reaped and its status kept).
  bool running() {
    if (!started_ || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    ended_ = true;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  // Waits for a meeting-point file while this workstation runs, within the
  // bound.
  bool waitFor(const std::string& path) {
    auto until = std::chrono::steady_clock::now() + kWorkstationBound;
    while (!std::filesystem::exists(path)) {
      if (!running() && !std::filesystem::exists(path)) return false;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The exit status; -1 when it did not end within the bound.
  int join() {
    auto until = std::chrono::steady_clock::now() + kWorkstationBound;
    while (running()) {
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_;
  }
  std::string log() const {
    std::ifstream in(log_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string log_;
  pid_t pid_ = 0;
  bool started_ = false;
  bool ended_ = false;
  int exit_ = -1;
};

}  // namespace kob::testing
