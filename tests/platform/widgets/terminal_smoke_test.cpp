// Terminal smoke test: runs the demo program in a real terminal under tmux
// (a private server socket), types into its field with send-keys, reads the
// screen back with its attributes and checks the typed value in the field
// colour, then quits the demo. Skipped when tmux is missing. Every wait is
// bounded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/palette.h"

extern char** environ;

namespace kob::widgets {
namespace {

std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

struct RunResult {
  int status = -1;
  std::string out;
};

// Runs a program with an argument vector (no shell), the environment
// without TMUX, and collects its standard output. The output goes through a
// temporary file, not a pipe: a tmux server started by the command keeps
// the descriptor open long after the command has ended.
RunResult run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMUX=", 5) != 0) envp.push_back(*e);
  envp.push_back(nullptr);
  char name[] = "/tmp/kob_widgets_tmux_XXXXXX";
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
  RunResult result;
  if (rc == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buf[4096];
    ssize_t n;
    off_t at = 0;
    while ((n = ::pread(fd, buf, sizeof buf, at)) > 0) {
      result.out.append(buf, static_cast<size_t>(n));
      at += n;
    }
  }
  ::close(fd);
  return result;
}

class TmuxSession {
 public:
  TmuxSession(std::string tmux, std::string socket) : tmux_(std::move(tmux)), socket_(std::move(socket)) {}
  ~TmuxSession() { tmux({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  RunResult tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {tmux_, "-L", socket_, "-f", "/dev/null"});
    return run(args);
  }
  std::string capture() const { return tmux({"capture-pane", "-p", "-e"}).out; }
  // Polls the screen until it holds `text`, for at most five seconds.
  bool waitFor(const std::string& text, std::string* screen = nullptr) const {
    for (int i = 0; i < 100; ++i) {
      std::string s = capture();
      if (s.find(text) != std::string::npos) {
        if (screen) *screen = s;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool waitGone() const {
    for (int i = 0; i < 100; ++i) {
      if (tmux({"has-session"}).status != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string tmux_;
  std::string socket_;
};

std::string rgb(int index) {
  const Rgb c = Palette::defaultColour(index);
  return std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

TEST(TerminalSmoke, TypedValueShowsInTheFieldColour) {
  const std::string tmux = findInPath("tmux");
  if (tmux.empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string demo = std::string(KOB_BINARY_DIR) + "/tests/platform/widgets/demo/widgets_demo";
  ASSERT_TRUE(std::filesystem::exists(demo)) << demo;

  TmuxSession session(tmux, "kobwidgets" + std::to_string(::getpid()));
  ASSERT_EQ(session.tmux({"new-session", "-d", "-x", "128", "-y", "40", demo}).status, 0);
  ASSERT_TRUE(session.waitFor("Ragione sociale")) << session.capture();

  session.tmux({"send-keys", "-l", "rossi"});
  std::string screen;
  ASSERT_TRUE(session.waitFor("ROSSI", &screen)) << session.capture();
  // The focused field is yellow (14) on red (4): its colour escapes come
  // just before the typed value.
  const std::string line = screen.substr(screen.rfind('\n', screen.find("ROSSI")) + 1);
  const std::string before = line.substr(0, line.find("ROSSI"));
  EXPECT_NE(before.find("38;2;" + rgb(14)), std::string::npos) << before;
  EXPECT_NE(before.find("48;2;" + rgb(4)), std::string::npos) << before;
  EXPECT_EQ(before.rfind("48;2;" + rgb(4)), before.rfind("48;2;")) << "the last background before it is the field's";

  // F10 through the terminal: the demo records the value.
  session.tmux({"send-keys", "F10"});
  EXPECT_TRUE(session.waitFor("Registrato: ROSSI")) << session.capture();

  session.tmux({"send-keys", "Escape"});
  EXPECT_TRUE(session.waitGone()) << "Esc ends the demo";
}

}  // namespace
}  // namespace kob::widgets
