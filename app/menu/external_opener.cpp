// Opening addresses and documents through the desktop's opener program.
#include "app/menu/external_opener.h"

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
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kob::menu
