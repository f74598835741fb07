// PickFrame: the box of a pick list around its browser rectangle. With a
// frame style 1..4 the border lies on the rectangle and a shadow falls below
// and to the right of it; with style 0 the rows fill the rectangle. The key
// bar is right-aligned on the bottom row, "?", a vertical line and "X" sit on
// the top row ending one column before the right edge, both in application
// colour slot 21. Where the separators of a header or footer meet the frame,
// T pieces of the frame style are drawn.
//
// open() saves the screen under the box and its shadow and draws it; close()
// puts the screen back (the destructor does so too). clickKey() is the frame
// part of the lists' left-click handler: the key a click on the bar or on the
// "?" / "X" buttons stands for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/savedbox.h"
#include "vorlan/forms/keys/keybar.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

struct PickRect {
  int top = 0, left = 0, bottom = 0, right = 0;
};

class PickFrame {
 public:
  PickFrame(Runtime& rt, PickRect rect, int style, KeyBar bar);
  ~PickFrame();
  PickFrame(const PickFrame&) = delete;
  PickFrame& operator=(const PickFrame&) = delete;

  // Where the browser goes: inside the border, or the whole rectangle.
  PickRect inner() const;
  // The column the key bar starts at.
  int barColumn() const;
  const KeyBar& bar() const { return bar_; }

  void open(uint8_t attr);
  // T pieces on the separator rows of a header of `headLines` lines and a
  // footer of `footLines` lines (0: none); after the browser has drawn.
  void drawTees(int headLines, int footLines, uint8_t attr) const;
  void drawButtons() const;
  void close();

  // The key a left click at (row, col) stands for: the bar's key under it,
  // Esc on "X", F1 on "?"; 0 elsewhere.
  int clickKey(int row, int col) const;

 private:
  Runtime& rt_;
  PickRect rect_;
  int style_;
  KeyBar bar_;
  SavedBox saved_;
  bool open_ = false;
};

}  // namespace kob::forms
