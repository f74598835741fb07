// Opening addresses and documents through the desktop's opener program.
#include "app/menu/external_opener.h"

#include "platform/os/desktop.h"

namespace kob::menu {

ExternalOpener::ExternalOpener() : launcher_(&ExternalOpener::openWithDesktop) {}

bool ExternalOpener::openWithDesktop(const std::string& target) {
  std::string why;
  return os::Desktop::openWithDesktop(target, why);
}

}  // namespace kob::menu
