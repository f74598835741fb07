// The colour editor's and the picker's event loops.
#include "vorlan/forms/colour_editor.h"

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_sample.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"

namespace kob::forms {
namespace {

constexpr uint8_t kPickerColour = 0x17;

// Puts the screen back however the loop ends.
class ScreenKeeper {
 public:
  // The whole screen and the cursor are taken at construction, so the destructor can put both back
  // even when an exception leaves the loop.
  explicit ScreenKeeper(Screen& s) : s_(s), saved_(s.saveAll()), row_(s.cursorRow()), col_(s.cursorCol()) {}
  ~ScreenKeeper() {
    s_.restore(saved_);
    s_.setCursor(row_, col_);
  }
  ScreenKeeper(const ScreenKeeper&) = delete;
  ScreenKeeper& operator=(const ScreenKeeper&) = delete;

 private:
  Screen& s_;
  SavedBox saved_;
  int row_, col_;
};

void drawPicker(Runtime& rt, int slot) {
  Screen& screen = rt.service<Console>().screen();
  Screen::Batch batch(screen);
  Window w;
  w.init(rt, {.top = ColourGrid::kBoxTop + 3, .left = ColourGrid::kBoxLeft + 1, .cols = ColourGrid::kClientCols,
              .rows = ColourGrid::kClientRows, .header = "Selezione colore", .colour = kPickerColour});
  // The slot being edited is shown in its present colour, so the user can compare it with the
  // preview that showNew paints beside it.
  screen.write(ColourGrid::kCurrentRow, ColourGrid::kGridLeft, " Colore  corrente ", rt.service<ColourSlots>().slot(slot));
  // Each of the 256 attributes is drawn in itself: row r is background r and column c is
  // foreground c, two cells wide, matching ColourGrid::colOf so that attributeAt maps a click back
  // to the same value.
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      screen.write(ColourGrid::rowOf(r), ColourGrid::colOf(c), "* ", static_cast<uint8_t>(r * 16 + c));
}

void showNew(Runtime& rt, int attr) {
  Screen& screen = rt.service<Console>().screen();
  const int col = ColourGrid::kGridLeft + 18;
  // A negative attr (the pointer off the grid) blanks the 18 preview cells in the picker colour,
  // erasing any earlier preview.
  if (attr < 0)
    screen.write(ColourGrid::kCurrentRow, col, std::string(18, ' '), kPickerColour);
  else
    screen.write(ColourGrid::kCurrentRow, col, "   Nuovo colore   ", static_cast<uint8_t>(attr));
}

}  // namespace

int runColourPicker(Runtime& rt, int slot) {
  Console& con = rt.service<Console>();
  ScreenKeeper keep(con.screen());
  drawPicker(rt, slot);
  // A mouse move only previews; the loop leaves only when target gives an attribute or kNone (Esc
  // or the close corner), and kStay keeps it waiting.
  for (;;) {
    const KeyEvent ev = con.waitEvent();
    if (ev.code == key::kMouseMove) showNew(rt, ColourGrid::attributeAt(ev.row, ev.col));
    const int t = ColourGrid::target(ev);
    if (t != ColourGrid::kStay) return t;
  }
}

bool runColourEditor(Runtime& rt) {
  Console& con = rt.service<Console>();
  ScreenKeeper keep(con.screen());
  const ColourSample sample = ColourSample::forScreen(con.screen().rows(), con.screen().cols());
  sample.draw(rt);
  for (;;) {
    const int t = sample.target(con.waitEvent());
    if (t == ColourSample::kEnd) return false;
    if (t == ColourSample::kAsk)
      return msgNoYes(rt, "Si vuole utilizzare questa combinazione di colori\ncome predefinita per l'utente corrente?");
    // Only kNothing (-1) gets here below 1, since kEnd and kAsk have already returned; from here
    // on t is a slot number.
    if (t < 1) continue;
    // The picker puts the screen back on its own, so the sample is still shown afterwards; it is
    // redrawn only when an attribute was chosen, to show the slot's new value.
    const int attr = runColourPicker(rt, t);
    if (attr < 0) continue;
    rt.service<ColourSlots>().setSlot(t, static_cast<uint8_t>(attr));
    sample.draw(rt);
  }
}

}  // namespace kob::forms
