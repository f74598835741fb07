// TmuxSession: a program of the build run in a real terminal under tmux, on
// a private server socket, for the tests that drive a program with keys
// (send-keys) and read its screen back (capture-pane), as plain text or with
// its colour escapes. Every tmux
// command runs from an argument vector (no shell) with a bounded wait; the
// server and whatever still runs in it are ended when the session object
// goes; settle() waits for the program to be idle at its next key. The
// output of a command goes through a temporary file, not a pipe:
// the server started by the first command keeps its descriptors open long
// after the command has ended.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/outside_tools.h"
#include "tests/support/process_idle.h"

extern char** environ;

namespace kob::testing {

struct CommandResult {
  int status = -1;  // exit code; -1 when not started, killed or overrun
  std::string out;
};

class TmuxSession {
 public:
  TmuxSession(std::string tmux, std::string socket) : tmux_(std::move(tmux)), socket_(std::move(socket)) {}
  ~TmuxSession() { tmux({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  CommandResult tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {tmux_, "-L", socket_, "-f", "/dev/null"});
    return run(args);
  }

  // Starts `argv` in a detached session of the given size.
  bool start(const std::vector<std::string>& argv, int cols, int rows, const std::vector<std::string>& env) const {
    pane_ = 0;
    std::vector<std::string> args = {"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows)};
    for (const std::string& e : env) args.insert(args.end(), {"-e", e});
    args.insert(args.end(), argv.begin(), argv.end());
    return tmux(args).status == 0;
  }

  // The screen as plain text, one line a row.
  std::string screen() const { return tmux({"capture-pane", "-p"}).out; }
  // The screen with the escape sequences of its colours and attributes.
  std::string colouredScreen() const { return tmux({"capture-pane", "-p", "-e"}).out; }

  // The window title the program set (an escape sequence tmux keeps as the pane's title).
  std::string title() const {
    std::string t = tmux({"display-message", "-p", "#{pane_title}"}).out;
    if (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
  }

  // Keys by tmux name ("Enter", "F10", "C-y").
  void keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  // Text typed as it is.
  void type(const std::string& text) const { tmux({"send-keys", "-l", text}); }

  // Waits until what runs in the session is idle (process_idle.h), for at
  // most `seconds`: a menu or a form just drawn then reads the keys typed
  // next. True as well when the program has ended.
  bool settle(int seconds = 60) const {
    if (pane_ <= 0) {
      const std::string pid = tmux({"display-message", "-p", "#{pane_pid}"}).out;
      pane_ = static_cast<pid_t>(std::atol(pid.c_str()));
    }
    return waitIdle(pane_, seconds);
  }

  // Polls the screen until `ready` holds for it, for at most `seconds`.
  // `last` receives the last screen read.
  template <typename Predicate>
  bool waitUntil(Predicate ready, int seconds, std::string* last = nullptr) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string s;
    do {
      s = screen();
      if (ready(s)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    if (last) *last = s;
    return ready(s);
  }

  // Polls the screen until one of `texts` shows, for at most `seconds`; the
  // index of the text found, or -1. `last` receives the last screen read.
  int waitForAny(const std::vector<std::string>& texts, int seconds, std::string* last = nullptr) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string s;
    do {
      s = screen();
      for (size_t i = 0; i < texts.size(); ++i)
        if (s.find(texts[i]) != std::string::npos) {
          if (last) *last = s;
          return static_cast<int>(i);
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    if (last) *last = s;
    return -1;
  }
  bool waitFor(const std::string& text, int seconds, std::string* last = nullptr) const {
    return waitForAny({text}, seconds, last) == 0;
  }

  // Polls until the session has ended (the program quit), for at most `seconds`.
  bool waitGone(int seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
      if (tmux({"has-session"}).status != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return tmux({"has-session"}).status != 0;
  }

 private:
  // Runs a command without TMUX in its environment (so that a test run from
  // inside tmux starts its own server), for at most ten seconds.
  static CommandResult run(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMUX=", 5) != 0) envp.push_back(*e);
    envp.push_back(nullptr);
    char name[] = "/tmp/kob_tmux_out_XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return {};
    ::unlink(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    CommandResult result;
    if (rc == 0) {
      result.status = waitBounded(pid, 10);
      result.out = readAll(fd);
    }
    ::close(fd);
    return result;
  }

  static int waitBounded(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    off_t at = 0;
    while ((n = ::pread(fd, buf, sizeof buf, at)) > 0) {
      out.append(buf, static_cast<size_t>(n));
      at += n;
    }
    return out;
  }

  std::string tmux_;
  std::string socket_;
  mutable pid_t pane_ = 0;  // the first process of the session, once asked
};

}  // namespace kob::testing
