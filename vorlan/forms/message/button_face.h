// How every box draws its buttons, so that the focused one cannot be
// mistaken: the focused button stands between the pointers "►" and "◄" in
// the focus colour, the others are their plain captions in the box's button
// colour, with nothing around them.
//
// A caption with a blank at each end ("   No   ") takes the pointers in
// place of those blanks; any other caption ("Salva") gets them one column
// outside, so the caller leaves a free column on either side.
//
//   drawButton(screen, row, col, "   No   ", true, 0x70);   // ►  No  ◄
#pragma once

#include <cstdint>
#include <string_view>

namespace kob {
class Screen;
}

namespace kob::forms {

struct ButtonLook {
  static constexpr uint8_t kFocus = 0x1F;  // bright white on blue, in every box
};

void drawButton(Screen& s, int row, int col, std::string_view caption, bool focused, uint8_t plain);

}  // namespace kob::forms
