// Opening addresses and documents through the desktop's opener program.
#include "app/menu/external_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace kob::menu {

ExternalOpener::ExternalOpener() : launcher_(&ExternalOpener::openWithDesktop) {}

bool ExternalOpener::openWithDesktop(const std::string& target) {
  std::string program = "xdg-open";
  std::string arg = target;
  std::vector<char*> argv{program.data(), arg.data(), nullptr};
  // Its input and output go nowhere: the opener must not write over our screen
  // nor wait for keys in our terminal.
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&io, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kob::menu
