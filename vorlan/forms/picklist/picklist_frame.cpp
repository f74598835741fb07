// PickFrame: drawing and restoring the box of a pick list.
#include "vorlan/forms/picklist/picklist_frame.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::forms {

namespace {
// The application colour slot of the key bar and of the "?", line and "X" on the top row.
constexpr int kButtonSlot = 21;
}

PickFrame::PickFrame(Runtime& rt, PickRect rect, int style, KeyBar bar)
    : rt_(rt), rect_(rect), style_(std::clamp(style, 0, 4)), bar_(std::move(bar)) {}

PickFrame::~PickFrame() { close(); }

PickRect PickFrame::inner() const {
  // Style 0 gives the browser the whole rectangle.
  if (style_ == 0) return rect_;
  return {rect_.top + 1, rect_.left + 1, rect_.bottom - 1, rect_.right - 1};
}

// The bar ends at the right edge; when it is wider than the box, it starts at the left edge
// instead. For example, left 10, right 50 and a bar 25 wide give column 25.
int PickFrame::barColumn() const { return std::max(rect_.left, rect_.right - bar_.length()); }

void PickFrame::open(uint8_t attr) {
  Screen& s = rt_.service<Console>().screen();
  // When framed, the saved area takes one more row below and two more columns to the right, where
  // the shadow falls.
  saved_ = s.save(rect_.top, rect_.left, rect_.bottom + (style_ ? 1 : 0), rect_.right + (style_ ? 2 : 0));
  open_ = true;
  s.dispBegin();
  if (style_) {
    s.drawBox(rect_.top, rect_.left, rect_.bottom, rect_.right, style_, attr);
    s.shadow(rect_.top, rect_.left, rect_.bottom, rect_.right);
  } else {
    s.clearRect(rect_.top, rect_.left, rect_.bottom, rect_.right, attr);
  }
  s.dispEnd();
}

void PickFrame::drawButtons() const {
  Screen& s = rt_.service<Console>().screen();
  const uint8_t slot = rt_.service<ColourSlots>().slot(kButtonSlot);
  s.dispBegin();
  bar_.draw(s, rect_.bottom, barColumn(), slot, rect_.right - barColumn() + 1);
  // "?" goes at right-3, the line at right-2 and "X" at right-1, the same columns clickKey()
  // tests.
  s.writeGlyphs(rect_.top, rect_.right - 3, std::u32string{U'?', glyph::kV, U'X'}, slot);
  s.dispEnd();
}

void PickFrame::drawTees(int headLines, int footLines, uint8_t attr) const {
  if (style_ == 0) return;
  Screen& s = rt_.service<Console>().screen();
  const glyph::FramePieces p = glyph::frameStyle(style_);
  auto tee = [&](int row) {
    s.writeGlyphs(row, rect_.left, std::u32string(1, p[glyph::FramePieces::kTeeLeft]), attr);
    s.writeGlyphs(row, rect_.right, std::u32string(1, p[glyph::FramePieces::kTeeRight]), attr);
  };
  // The separator under a header of n lines is on row top+1+n; the one above a footer of m lines
  // is on row bottom-1-m.
  if (headLines > 0) tee(rect_.top + 1 + headLines);
  if (footLines > 0) tee(rect_.bottom - 1 - footLines);
}

void PickFrame::close() {
  // Without open(), or after a close, nothing is restored, so the destructor following an explicit
  // close() does nothing.
  if (!open_) return;
  rt_.service<Console>().screen().restore(saved_);
  open_ = false;
}

int PickFrame::clickKey(int row, int col) const {
  // Bar positions are measured from barColumn(). A bottom-row click where the bar has no key falls
  // through to the checks below.
  if (row == rect_.bottom) {
    const int k = KeyBar::whatKey(bar_.clickMap(), col - barColumn());
    if (k != 0) return k;
  }
  if (row == rect_.top && col == rect_.right - 1) return key::kEsc;
  if (row == rect_.top && col == rect_.right - 3) return key::kF1;
  return 0;
}

}  // namespace kob::forms
