// Whether a program driven from outside is idle: the process, every process
// it started and every thread of them asleep, none of them in the middle of
// a write (a full terminal makes a writer sleep), and none given any CPU
// time over a short window (read from /proc/<pid>/task/<tid>/stat, .../syscall
// and .../children). A test that types into a screen just drawn waits for this
// rather than sleeping a fixed time: a program asleep with nothing to do is
// at its wait for the next key. Every wait is bounded.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kob::testing {

// What one look at a tree of processes found.
struct TreeSample {
  bool any = false;     // a process of the tree is still there
  bool asleep = true;   // every thread sleeps (or has ended)
  long long ticks = 0;  // CPU time used so far, user and system, in clock ticks
};

// `pid` and its descendants.
inline std::vector<pid_t> processTree(pid_t pid) {
  std::vector<pid_t> tree = {pid};
  for (size_t i = 0; i < tree.size(); ++i) {
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(tree[i]) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
      std::ifstream in(task.path() / "children");
      for (pid_t child; in >> child;) tree.push_back(child);
    }
  }
  return tree;
}

// Whether the thread of `task` sleeps inside a write (its output not taken
// yet); false when the kernel does not tell.
inline bool writing(const std::filesystem::path& task) {
  std::ifstream in(task / "syscall");
  long call = -1;
  return in >> call && (call == SYS_write || call == SYS_writev);
}

inline TreeSample sampleTree(pid_t root) {
  TreeSample s;
  for (pid_t pid : processTree(root)) {
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
      std::ifstream in(task.path() / "stat");
      std::string line;
      if (!std::getline(in, line)) continue;
      // "tid (name) state ppid ..." : the name may hold blanks and brackets.
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(line.substr(close + 1));
      std::string state, skip;
      long long user = 0, system = 0;
      fields >> state;
      for (int i = 0; i < 10; ++i) fields >> skip;  // ppid .. cmajflt
      fields >> user >> system;
      s.any = true;
      s.ticks += user + system;
      if (state != "S" && state != "Z") s.asleep = false;
      if (state == "S" && writing(task.path())) s.asleep = false;
    }
  }
  return s;
}

// Waits until the tree of `root` is idle for `quiet` (asleep at both ends of
// it, no CPU time used in between), or has ended; false when it is still at
// work after `seconds`.
inline bool waitIdle(pid_t root, int seconds,
                     std::chrono::milliseconds quiet = std::chrono::milliseconds(60)) {
  if (root <= 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  TreeSample before = sampleTree(root);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(quiet);
    const TreeSample after = sampleTree(root);
    if (!after.any) return true;
    if (before.asleep && after.asleep && before.ticks == after.ticks) return true;
    before = after;
  }
  return false;
}

}  // namespace kob::testing
