// A box's button, focused or plain.
#include "vorlan/forms/message/button_face.h"

#include "platform/console/glyphs.h"
#include "platform/console/screen.h"

namespace kob::forms {

void drawButton(Screen& s, int row, int col, std::string_view caption, bool focused, uint8_t plain) {
  const int len = static_cast<int>(caption.size());
  if (!focused) {
    s.write(row, col, caption, plain);
    return;
  }
  // A caption counts as padded only with at least two characters and a blank at each end; the
  // pointers then replace those blanks and stay within its width, so "   No   " gets them at col
  // and col + 7.
  const bool padded = len >= 2 && caption.front() == ' ' && caption.back() == ' ';
  const std::string_view inner = padded ? caption.substr(1, caption.size() - 2) : caption;
  const int first = padded ? col : col - 1;
  s.put(row, first, Cell{glyph::kPointerRight, ButtonLook::kFocus});
  s.write(row, first + 1, inner, ButtonLook::kFocus);
  s.put(row, first + 1 + static_cast<int>(inner.size()), Cell{glyph::kPointerLeft, ButtonLook::kFocus});
}

}  // namespace kob::forms
