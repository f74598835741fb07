// A worker process (the dbf_worker program) of the multi-process table tests,
// with its standard output on a pipe.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace kob::dbf::testing {

// A worker process with its standard output on a pipe. Killed when destroyed.
class Worker {
 public:
  explicit Worker(std::vector<std::string> args) {
    args.insert(args.begin(), KOB_DBF_WORKER);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Worker() {
    kill(SIGKILL);
    wait(std::chrono::seconds(5));
    if (out_ >= 0) close(out_);
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  bool started() const { return pid_ > 0; }
  void kill(int sig) {
    if (pid_ > 0 && !done_) ::kill(pid_, sig);
  }
  // Waits for the end of the process; false when it is still running at the deadline.
  bool wait(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !done_) {
      drain(10);
      if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
      else if (std::chrono::steady_clock::now() > end) return false;
    }
    drain(0);
    return true;
  }
  int exitCode() const { return done_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  bool killedBy(int sig) const { return done_ && WIFSIGNALED(status_) && WTERMSIG(status_) == sig; }
  // Reads what is available (waiting up to ms), returns everything read so far.
  const std::string& drain(int ms) {
    pollfd p{out_, POLLIN, 0};
    char buf[4096];
    while (out_ >= 0 && poll(&p, 1, ms) > 0) {
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text_.append(buf, static_cast<size_t>(n));
      ms = 0;
    }
    return text_;
  }
  // Waits until the output holds `what` or the time is up.
  bool waitFor(const std::string& what, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (drain(20).find(what) == std::string::npos)
      if (std::chrono::steady_clock::now() > end) return false;
    return true;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
  bool done_ = false;
  std::string text_;
};

}  // namespace kob::dbf::testing
