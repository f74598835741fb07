// The console alert: layout, buttons and key loop.
#include "vorlan/forms/message/alert.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/console/keys.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/message/button_face.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message_text.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"

namespace kob::forms {
namespace {

// Blank columns between neighbouring buttons; layout() uses it both for the group's width and for
// the step from one button's start to the next.
constexpr int kGap = 2;
constexpr int kMargin = 4;  // columns of the window beside the group of buttons

// Closes the window when the scope ends, also when an error unwinds.
class CloseGuard {
 public:
  CloseGuard(Runtime& rt, Window& w) : rt_(rt), w_(w) {}
  // Closing in the destructor means every way out of run(), a chosen button or an exception from
  // the key loop, closes the window.
  ~CloseGuard() { w_.close(rt_); }
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

 private:
  Runtime& rt_;
  Window& w_;
};

}  // namespace

// Any count below 2, including 0 and negatives, gives the single caption; counts above 3 still
// give three.
std::vector<std::string> alertButtons(int count) {
  if (count == 2) return {"   No   ", "   Si   "};
  if (count >= 3) return {"   No   ", "   Si   ", " Ignora "};
  return {"   Ok   "};
}

Alert::Alert(Runtime& rt, AlertSpec desc) : rt_(rt), spec_(std::move(desc)) {
  // An empty list is replaced here, so every later step can rely on at least one button: the
  // modulo in apply(), front() and back() in drawButtons().
  if (spec_.captions.empty()) spec_.captions = alertButtons(1);
  const int n = static_cast<int>(spec_.captions.size());
  // The 1-based request becomes a 0-based index; anything outside 1..n falls back to the first
  // button, so selected 3 with two captions gives 0.
  selected_ = spec_.selected >= 1 && spec_.selected <= n ? spec_.selected - 1 : 0;
  layout();
}

void Alert::layout() {
  const Screen& s = rt_.service<Console>().screen();
  lines_ = splitMessageLines(spec_.text);
  int captions = 0;
  for (const std::string& c : spec_.captions) captions += static_cast<int>(c.size());
  const int count = static_cast<int>(spec_.captions.size());
  // The full width of the button row: two 8-column captions give 16 + 2 = 18.
  const int group = captions + kGap * (count - 1);
  // rows_ and width_ are handed to the window in run(), which draws at most rows - 3 text lines,
  // so longer messages are cut there.
  rows_ = std::min(s.maxRow() - 4, static_cast<int>(lines_.size()) + 3);
  // Wide enough for the buttons with a free column on either side (the
  // pointers of a focused caption without blanks, the shadow of the last).
  width_ = std::min(s.maxCol() - 4, std::max({40, longestLine(lines_), captions + count, group + kMargin}));
  top_ = (s.maxRow() - rows_) / 2;
  left_ = (s.maxCol() - width_) / 2;
  // Centred on the screen, and never on or past the frame: a blank column
  // before the first button, the shadow and a blank column after the last.
  const int lastStart = left_ + width_ - 2 - group;
  // std::clamp needs its low bound not above its high one, hence the max(); with 80 screen columns
  // and group 18 the centred start is 31, inside 19..38, so the buttons start at 31 and 41.
  int col = std::clamp((s.cols() - group) / 2, left_ + 1, std::max(left_ + 1, lastStart));
  cols_.clear();
  for (const std::string& c : spec_.captions) {
    cols_.push_back(col);
    col += static_cast<int>(c.size()) + kGap;
  }
}

void Alert::drawButtons() const {
  Screen& s = rt_.service<Console>().screen();
  const ColourSlots& slots = rt_.service<ColourSlots>();
  // Only the upper four bits of the alert colour are kept for the shadow cells.
  const uint8_t shade = static_cast<uint8_t>(spec_.colour & 0xF0);
  Screen::Batch batch(s);
  // The cleared span runs from one column before the first button to one after the last, on the
  // button row and the row beneath, so the pointers and shadows of an earlier selection are wiped
  // before redrawing.
  const int first = cols_.front() - 1;
  const int last = cols_.back() + static_cast<int>(spec_.captions.back().size()) + 1;
  s.clearRect(buttonRow_, first, buttonRow_ + 1, last, spec_.colour);
  for (size_t i = 0; i < spec_.captions.size(); ++i) {
    const std::string& c = spec_.captions[i];
    const int col = cols_[i], len = static_cast<int>(c.size());
    // Each shadow is a lower-half block just right of the caption, plus upper-half blocks on the
    // next row shifted one column right.
    s.put(buttonRow_, col + len, Cell{glyph::kLowerHalf, shade});
    for (int k = 1; k <= len; ++k) s.put(buttonRow_ + 1, col + k, Cell{glyph::kUpperHalf, shade});
  }
  // Faces are drawn after every shadow, so a focused button's pointers land over the blanks or
  // shadow cells instead of being hidden by them.
  for (size_t i = 0; i < spec_.captions.size(); ++i)
    drawButton(s, buttonRow_, cols_[i], spec_.captions[i], static_cast<int>(i) == selected_, slots.slot(21));
}

int Alert::buttonAt(int row, int col) const {
  // Only the button row counts, and a column hits a button only inside its caption, so gaps and
  // shadows miss.
  if (row != buttonRow_) return -1;
  for (size_t i = 0; i < cols_.size(); ++i)
    if (col >= cols_[i] && col < cols_[i] + static_cast<int>(spec_.captions[i].size())) return static_cast<int>(i);
  return -1;
}

int Alert::letterButton(int code) const {
  // Codes outside 65..122 never choose a button.
  if (code < 65 || code > 122) return -1;
  const std::string typed = stdlib::upper(std::string(1, static_cast<char>(code)));
  for (size_t i = 0; i < spec_.captions.size(); ++i) {
    const std::string& c = spec_.captions[i];
    // Captions are padded with blanks, so their first non-blank character is compared, both sides
    // upper-cased; an all-blank caption never matches, and the first match wins.
    size_t at = c.find_first_not_of(' ');
    if (at != std::string::npos && stdlib::upper(c.substr(at, 1)) == typed) return static_cast<int>(i);
  }
  return -1;
}

int Alert::apply(int code, int row, int col) {
  const int n = static_cast<int>(spec_.captions.size());
  switch (code) {
    // selected_ is 0-based, so the result is at least 1 and always ends the loop in run().
    case key::kEnter: return selected_ + 1;
    case key::kLeft:
    // Adding n - 1 instead of subtracting 1 keeps the operand non-negative: from button 0 of 3 it
    // goes to 2.
    case key::kShiftTab: selected_ = (selected_ + n - 1) % n; drawButtons(); return 0;
    case key::kRight:
    case key::kTab: selected_ = (selected_ + 1) % n; drawButtons(); return 0;
    case key::kLeftDown: {
      int i = buttonAt(row, col);
      // A click that misses every button only sounds; the selection stays.
      if (i < 0) {
        playSound(rt_, "SystemQuestion");
        return 0;
      }
      selected_ = i;
      drawButtons();
      return i + 1;
    }
    default: {
      // Any other key goes through letterButton; a match selects, redraws and returns at once, no
      // match returns 0 and the loop waits on.
      int i = letterButton(code);
      if (i < 0) return 0;
      selected_ = i;
      drawButtons();
      return i + 1;
    }
  }
}

int Alert::run() {
  Console& con = rt_.service<Console>();
  Screen& s = con.screen();
  playSound(rt_, "SystemExclamation");
  ++rt_.service<BoxCount>().shown;
  Window w;
  {
    Screen::Batch batch(s);
    w.init(rt_, WindowSpec{top_, left_, width_, rows_, 1, "", "", spec_.colour, false});
    const WindowGeometry& g = w.geometry();
    // buttonRow_ is set here from the window's geometry, before drawButtons() and apply() use it.
    buttonRow_ = g.bottom - 1;
    // max() keeps the row count from going negative for a very short window.
    const size_t textRows = static_cast<size_t>(std::max(g.rows - 3, 0));
    for (size_t i = 0; i < lines_.size() && i < textRows; ++i)
      s.write(g.top + static_cast<int>(i), g.left, centred(lines_[i], g.cols), spec_.colour);
    drawButtons();
  }
  CloseGuard guard(rt_, w);
  for (;;) {
    KeyEvent ev = con.inkey(-1);
    if (ev.code == key::kNone) continue;
    // apply() gives 0 to keep waiting, otherwise the 1-based button number that run() returns.
    if (int chosen = apply(ev.code, ev.row, ev.col)) return chosen;
  }
}

}  // namespace kob::forms
