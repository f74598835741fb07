// Process: posix_spawnp with an argument vector and the standard streams on
// /dev/null, or standard input from a socket pair fed with a given text.
#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace kob::os {

namespace {

// Starts argv with standard input from `inputFd` (-1: /dev/null) in
// `workDir`, closes `inputFd` in this process after `feed` ran, and waits.
bool spawnAndWait(const std::vector<std::string>& argv, int inputFd, int feedFd, std::string_view input,
                  const std::string& workDir, std::string& error) {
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
  if (inputFd >= 0) posix_spawn_file_actions_adddup2(&io, inputFd, 0);
  else posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  for (int fd : {1, 2}) posix_spawn_file_actions_addopen(&io, fd, "/dev/null", O_WRONLY, 0);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&io, workDir.c_str());
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &io, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (inputFd >= 0) close(inputFd);
  if (feedFd >= 0) {
    if (rc == 0) {
      size_t done = 0;
      while (done < input.size()) {
        const ssize_t n = send(feedFd, input.data() + done, input.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the program closed its input: its status tells
        done += static_cast<size_t>(n);
      }
    }
    close(feedFd);
  }
  if (rc != 0) {
    error = "Impossibile avviare " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "Impossibile attendere " + argv[0] + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = argv[0] + " è terminato con un errore (" +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")";
    return false;
  }
  return true;
}

}  // namespace

bool runProgram(const std::vector<std::string>& argv, std::string& error) {
  return spawnAndWait(argv, -1, -1, {}, "", error);
}

bool runProgramWithInput(const std::vector<std::string>& argv, std::string_view input, const std::string& workDir,
                         std::string& error) {
  // A socket pair rather than a pipe: a program that ends without reading
  // gives an error on the send, not a signal to this process.
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    error = std::string("Impossibile preparare l'avvio del programma: ") + std::strerror(errno);
    return false;
  }
  return spawnAndWait(argv, fds[0], fds[1], input, workDir, error);
}

}  // namespace kob::os
