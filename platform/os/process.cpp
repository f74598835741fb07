// Process: posix_spawnp with an argument vector; standard input from
// /dev/null or a socket pair fed with a given text, standard output to
// /dev/null or a pipe that is collected, standard error to /dev/null.
#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace kob::os {

namespace {

// Where the started program's streams go: a negative descriptor is /dev/null.
struct Streams {
  int inputFd = -1;
  int outputFd = -1;
  std::string workDir;  // empty: this process's folder
};

bool spawn(const std::vector<std::string>& argv, const Streams& streams, pid_t& pid, std::string& error) {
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
  if (streams.inputFd >= 0) posix_spawn_file_actions_adddup2(&io, streams.inputFd, 0);
  else posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  if (streams.outputFd >= 0) posix_spawn_file_actions_adddup2(&io, streams.outputFd, 1);
  else posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  if (!streams.workDir.empty()) posix_spawn_file_actions_addchdir_np(&io, streams.workDir.c_str());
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
    error = program + " \xE8 terminato con un errore (" +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")";
    return false;
  }
  return true;
}

// Sends `input` whole unless the program closes its end first (its exit
// status then tells what happened).
void feed(int fd, std::string_view input) {
  size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = send(fd, input.data() + done, input.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool runProgram(const std::vector<std::string>& argv, std::string& error) {
  pid_t pid = 0;
  return spawn(argv, Streams{}, pid, error) && waitFor(argv[0], pid, error);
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
  pid_t pid = 0;
  const bool started = spawn(argv, Streams{fds[0], -1, workDir}, pid, error);
  close(fds[0]);
  if (started) feed(fds[1], input);
  close(fds[1]);
  return started && waitFor(argv[0], pid, error);
}

bool runProgramOutput(const std::vector<std::string>& argv, std::string& output, std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("Impossibile avviare il programma: ") + std::strerror(errno);
    return false;
  }
  pid_t pid = 0;
  const bool started = spawn(argv, Streams{-1, fds[1], {}}, pid, error);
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
  if (!spawn(argv, Streams{}, pid, error)) return false;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace kob::os
