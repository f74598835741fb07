// Process: posix_spawnp with an argument vector, the standard streams on
// /dev/null or, for the output, a pipe.
#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace kob::os {

namespace {

// Spawns argv[0] with standard input on /dev/null and standard output on
// `outFd` (or /dev/null when negative); standard error on /dev/null.
bool spawn(const std::vector<std::string>& argv, int outFd, pid_t& pid, std::string& error) {
  if (argv.empty()) {
    error = "Nessun programma da avviare";
    return false;
  }
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&io, outFd, 1);
  else posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid, args[0], &io, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) {
    error = "Impossibile avviare " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

bool waitFor(const std::string& program, pid_t pid, std::string& error) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "Impossibile attendere " + program + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = program + " è terminato con un errore (" +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")";
    return false;
  }
  return true;
}

}  // namespace

bool runProgram(const std::vector<std::string>& argv, std::string& error) {
  pid_t pid = 0;
  return spawn(argv, -1, pid, error) && waitFor(argv[0], pid, error);
}

bool runProgramOutput(const std::vector<std::string>& argv, std::string& output, std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("Impossibile avviare il programma: ") + std::strerror(errno);
    return false;
  }
  pid_t pid = 0;
  const bool started = spawn(argv, fds[1], pid, error);
  close(fds[1]);
  output.clear();
  if (started) {
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      output.append(chunk, static_cast<size_t>(n));
    }
  }
  close(fds[0]);
  return started && waitFor(argv[0], pid, error);
}

bool startProgram(const std::vector<std::string>& argv, std::string& error) {
  pid_t pid = 0;
  if (!spawn(argv, -1, pid, error)) return false;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace kob::os
