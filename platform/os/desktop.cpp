// Desktop: the xdg-open launcher.
#include "platform/os/desktop.h"

#include <cstdlib>

#include "platform/os/process.h"

namespace kob::os {

Desktop::Desktop() : opener_(&Desktop::openWithDesktop), graphic_(&Desktop::hasGraphicDesktop) {}

bool Desktop::hasGraphicDesktop() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool Desktop::openWithDesktop(const std::string& target, std::string& error) {
  if (!hasGraphicDesktop()) {
    error = "Nessun desktop grafico per aprirlo: il file si trova in\n" + target;
    return false;
  }
  return runProgram({"xdg-open", target}, error);
}

}  // namespace kob::os
