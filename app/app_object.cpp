// The application object: defaults and the colour slots.
#include "app/app_object.h"

namespace kob::app {

VrlApp::VrlApp() : cColors(defaultColours()) {}

std::string VrlApp::defaultColours() {
  static constexpr unsigned char kDefaults[kColourSlots] = {
      0x16, 0x70, 0x0F, 0x78, 0x70, 0x74, 0x13, 0x4F, 0x9F, 0xE0, 0xF1, 0x1F, 0xF4, 0x4F, 0xF1,
      0xF1, 0x30, 0x3F, 0xF0, 0xF0, 0x70, 0xE0, 0x0E, 0xB0, 0xA0, 0x0A, 0xA1, 0x1A, 0xA0, 0xA0};
  return std::string(reinterpret_cast<const char*>(kDefaults), kColourSlots);
}

int VrlApp::setColor(int slot, std::optional<int> attribute) {
  if (slot < 1 || slot > static_cast<int>(cColors.size())) return 0;
  size_t i = static_cast<size_t>(slot - 1);
  int old = static_cast<unsigned char>(cColors[i]);
  if (attribute && *attribute >= 0 && *attribute <= 255) cColors[i] = static_cast<char>(*attribute);
  return old;
}

}  // namespace kob::app
