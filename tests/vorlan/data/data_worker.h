// Worker processes for the tests that need several real processes on one
// company folder: the test program starts a copy of itself (posix_spawn)
// running one worker test case (`filter`), with its role and the folder in
// the environment (KOB_DATA_WORKER, KOB_DATA_DIR). Markers are files the
// processes create to tell each other where they stand.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kob::data::test {

inline constexpr auto kWorkerWaitBound = std::chrono::seconds(60);  // no wait of these tests lasts longer

inline bool waitForMarker(const std::string& path) {
  auto until = std::chrono::steady_clock::now() + kWorkerWaitBound;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A worker process in `role` over `dir`, running the test case `filter`.
class Worker {
 public:
  Worker(const std::string& role, const std::string& dir, const std::string& filter = "DataWorker.Run") {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArg = "--gtest_filter=" + filter;
    std::string r = "KOB_DATA_WORKER=" + role, d = "KOB_DATA_DIR=" + dir;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(r.data());
    env.push_back(d.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    started_ = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Worker() {
    if (started_ && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  bool started() const { return started_; }
  // The exit status; -1 when it did not end within the bound (then killed).
  int join() {
    auto until = std::chrono::steady_clock::now() + kWorkerWaitBound;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace kob::data::test
