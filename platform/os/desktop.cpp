// Desktop: the xdg-open launcher.
#include "platform/os/desktop.h"

#include "platform/os/process.h"

namespace kob::os {

Desktop::Desktop() : opener_(&Desktop::openWithDesktop) {}

bool Desktop::openWithDesktop(const std::string& target, std::string& error) {
  return runProgram({"xdg-open", target}, error);
}

}  // namespace kob::os
