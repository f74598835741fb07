// Starting a program of the build as a whole process for a test: argument
// vector, extra environment variables, standard input from /dev/null,
// standard output and error kept in a file; the wait is bounded and a
// program that overruns it is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kob::app::testing {

struct ProcessResult {
  int exitCode = -1;  // -1: killed or not started
  bool timedOut = false;
};

// Places the program at `to` (a hard link where the disk allows it: the
// program is large), so that what it writes beside itself stays in a
// temporary folder.
inline void placeProgram(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::error_code ec;
  std::filesystem::create_hard_link(from, to, ec);
  if (ec) std::filesystem::copy_file(from, to);
}

inline ProcessResult runProcessFrom(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                    const std::string& inputFile, const std::string& outputFile,
                                    int timeoutSeconds);

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                const std::string& outputFile, int timeoutSeconds = 60) {
  return runProcessFrom(argv, env, "/dev/null", outputFile, timeoutSeconds);
}

// As runProcess, with standard input read from `inputFile`.
inline ProcessResult runProcessWithInput(const std::vector<std::string>& argv, const std::string& inputFile,
                                         const std::string& outputFile, int timeoutSeconds = 60) {
  return runProcessFrom(argv, {}, inputFile, outputFile, timeoutSeconds);
}

inline ProcessResult runProcessFrom(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                    const std::string& inputFile, const std::string& outputFile,
                                    int timeoutSeconds) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> envp, args;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult r;
  if (rc != 0) return r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.timedOut = true;
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

}  // namespace kob::app::testing
