// Desktop: the xdg-open launcher.
#include "platform/os/desktop.h"

#include <cstdlib>

#include "platform/os/process.h"

namespace kob::os {

Desktop::Desktop() : opener_(&Desktop::openWithDesktop) {}

bool Desktop::openWithDesktop(const std::string& target, std::string& error) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    error = "Nessun desktop grafico per aprirlo: il file si trova in\n" + target;
    return false;
  }
  return runProgram({"xdg-open", target}, error);
}

}  // namespace kob::os
