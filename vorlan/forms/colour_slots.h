// ColourSlots: the application's 30 colour slots (one attribute byte each,
// background x 16 + foreground) and the console's current standard colour,
// as the message boxes, windows and viewers of this folder read them. The
// application object feeds its `cColors` here at start and whenever the
// user changes them; until then the defaults hold.
//
//   uint8_t attr = rt.service<ColourSlots>().slot(10);   // 0xE0
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kob::forms {

class ColourSlots {
 public:
  static constexpr int kCount = 30;

  ColourSlots();

  // Slot 1..30; any other number gives the standard colour.
  uint8_t slot(int n) const;
  // Stores an attribute in slot 1..30 (others are ignored).
  void setSlot(int n, uint8_t attr);
  // The 30 bytes, slot 1 first.
  std::string bytes() const;
  // Replaces the slots from a text of up to 30 bytes; slots past its end keep
  // their value.
  void setBytes(std::string_view bytes);
  // The defaults of every slot.
  static std::array<uint8_t, kCount> defaults();

  // The console's current standard colour (windows drawn without a colour).
  uint8_t standard() const { return standard_; }
  void setStandard(uint8_t attr) { standard_ = attr; }

 private:
  std::array<uint8_t, kCount> slots_;
  uint8_t standard_ = 0x07;
};

}  // namespace kob::forms
