// The application object: defaults and the colour slots.
#include "app/app_object.h"

#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::app {

// cColors starts as the default attributes, one byte per slot.
VrlApp::VrlApp() : cColors(defaultColours()) {}

std::string VrlApp::defaultColours() {
  const auto defaults = forms::ColourSlots::defaults();
  return std::string(defaults.begin(), defaults.end());
}

void VrlApp::publishColours(Runtime& rt) const { rt.service<forms::ColourSlots>().setBytes(cColors); }

// Slots are 1-based, so slot 1 is cColors[0]. An attribute outside 0..255 is ignored: setColor(3,
// 300) returns slot 3's byte and leaves it. The old byte is read unsigned, so it is 0..255.
int VrlApp::setColor(int slot, std::optional<int> attribute) {
  if (slot < 1 || slot > static_cast<int>(cColors.size())) return 0;
  size_t i = static_cast<size_t>(slot - 1);
  int old = static_cast<unsigned char>(cColors[i]);
  if (attribute && *attribute >= 0 && *attribute <= 255) cColors[i] = static_cast<char>(*attribute);
  return old;
}

}  // namespace kob::app
