// The colour editor's sample screen and the picker's grid.
#include "vorlan/forms/colour_sample.h"

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/window.h"

namespace kob::forms {
namespace {

// Every inner frame's close box maps to this slot, the same slot the key-bar text of the sample
// uses; the outer frame's close box gives kEnd instead.
constexpr int kCloseSlot = 21;  // the "?|X" boxes of every frame

// The rows a header or footer band adds to a frame's box: one for the bare border, three when
// there is text.
int bandRows(const std::string& text) { return text.empty() ? 1 : 3; }

bool inside(const ColourSample::Piece& p, int row, int col) {
  return row >= p.top && row <= p.bottom && col >= p.left && col <= p.right;
}

}  // namespace

// The outer box is derived from the client area: the frame at (3, 16) with 11 columns, 3 rows and
// no texts covers rows 2..6 and columns 15..27.
void ColourSample::addFrame(const Frame& f, bool outer) {
  elements_.push_back(Element{.frame = true, .f = f});
  const int top = f.top - bandRows(f.header);
  const int left = f.left - 1;
  const int right = left + f.cols + 1;
  const int bottom = top + f.rows + bandRows(f.header) + bandRows(f.footer) - 1;
  pieces_.push_back({top, left, bottom, right, f.slot});
  // The close box is the three cells left of the top-right corner, pushed after the frame so that
  // target() prefers it; for that frame it covers columns 24..26.
  pieces_.push_back({top, right - 3, top, right - 1, outer ? kEnd : kCloseSlot});
  // The list frame (slot 11) gives its header and footer lines slots 15 and 16, matching the
  // recolouring that draw() does for it.
  if (!f.header.empty()) pieces_.push_back({top + 1, left + 1, top + 1, right - 1, f.slot == 11 ? 15 : f.slot});
  if (!f.footer.empty()) pieces_.push_back({bottom - 1, left + 1, bottom - 1, right - 1, f.slot == 11 ? 16 : f.slot});
}

void ColourSample::addText(int row, int col, std::string text, int slot, bool shadow) {
  // A text covers its own row from col to col + length - 1; an empty text gives right < col and
  // can never be hit.
  const int right = col + static_cast<int>(text.size()) - 1;
  pieces_.push_back({row, col, row, right, slot});
  elements_.push_back(Element{.t = Text{row, col, std::move(text), slot}, .shadow = shadow});
}

ColourSample ColourSample::forScreen(int rows, int cols) {
  ColourSample s;
  s.rows_ = rows;
  s.cols_ = cols;
  // The outer frame comes first, so every later piece lies above it in target()'s reverse search.
  s.addFrame({1, 1, cols - 2, rows - 2, "", "", 1}, true);
  // The menu bar with its pop-up, and the message line of the item.
  s.addText(1, 1, std::string(static_cast<size_t>(cols - 2), ' '), 2);
  // The blank bar at row 1 is pushed before these labels, so a click on a label finds the label's
  // slot, and a click anywhere else on the bar finds slot 2.
  s.addText(1, 2, "Barra menu", 2);
  s.addText(1, 15, " Voce selezionata ", 3);
  s.addText(1, 35, "Voce non selezionata", 2);
  s.addFrame({3, 16, 11, 3, "", "", 5});
  for (int n = 1; n <= 3; ++n) {
    const std::string item = " Scelta   " + std::to_string(n);
    // Item 2 stands for the selected entry (slot 3); the other items show their number in slot 6.
    s.addText(2 + n, 16, item, n == 2 ? 3 : 2);
    if (n != 2) s.addText(2 + n, 26, std::to_string(n), 6);
  }
  const std::string message = "Messaggio della voce di menu selezionata";
  s.addText(rows - 2, 1, std::string(static_cast<size_t>(cols - 2), ' '), 7);
  // The message is centred: on 128 columns its 40 characters start at column (128 - 40) / 2 = 44.
  s.addText(rows - 2, (cols - static_cast<int>(message.size())) / 2, message, 7);
  // A form.
  s.addFrame({10, 4, 60, 5, "Finestra di dialogo", "", 17});
  for (int n = 1; n <= 3; ++n) s.addText(9 + n, 6, "Descrizione " + std::to_string(n) + " :", 17);
  s.addText(10, 22, "Campo (non selezionato)", 18);
  s.addText(11, 22, "Campo (selezionato)    ", 19);
  s.addText(12, 22, "Campo (non selezionato)", 18);
  s.addText(14, 6, "F1|F2|F3", 21);
  s.addText(14, 16, "Help tasto non selez. ", 22);
  s.addText(14, 40, "Help tasto selezionato", 23);
  // Messages.
  s.addFrame({19, 4, 30, 2, "Messaggio di help", "", 9});
  s.addFrame({10, 70, 30, 3, "Messaggio generico", "", 10});
  // A shadowed text is drawn as a button, with the shadow on the same cells the text covers.
  s.addText(11, 76, "Tasto selezionato", 20, true);
  s.addFrame({19, 70, 30, 3, " Messaggio di errore  ", "", 8});
  s.addText(20, 74, "Tasto non selezionato", 21, true);
  // A list and a tooltip.
  s.addText(2, 106, "Tooltip help", 24);
  s.addFrame({7, 106, 20, 4, "Intestazione", "Piede", 11});
  // These rows lie inside the slot-11 frame and are pushed after it, so clicks on them give slots
  // 11..14 rather than the frame's slot.
  s.addText(7, 106, " Std non selezionato", 11);
  s.addText(8, 106, " Std selezionato    ", 12);
  s.addText(9, 106, " Alt non selezionato", 13);
  s.addText(10, 106, " Alt selezionato    ", 14);
  return s;
}

void ColourSample::draw(Runtime& rt) const {
  Screen& screen = rt.service<Console>().screen();
  const ColourSlots& slots = rt.service<ColourSlots>();
  Screen::Batch batch(screen);
  // Elements are drawn in the order they were added, so later texts overwrite the frames beneath
  // them; target() relies on the same order, searched in reverse.
  for (const Element& e : elements_) {
    if (!e.frame) {
      screen.write(e.t.row, e.t.col, e.t.text, slots.slot(e.t.slot));
      if (e.shadow) screen.shadow(e.t.row, e.t.col, e.t.row, e.t.col + static_cast<int>(e.t.text.size()) - 1);
      continue;
    }
    Window w;
    w.init(rt, {.top = e.f.top, .left = e.f.left, .cols = e.f.cols, .rows = e.f.rows, .header = e.f.header,
                .footer = e.f.footer, .colour = slots.slot(e.f.slot)});
    const WindowGeometry& g = w.geometry();
    // The window draws its header and footer in the frame's colour; for the list those lines are
    // then recoloured to slots 15 and 16, so the sample matches the pieces addFrame pushed for
    // them.
    if (e.f.slot == 11) {
      if (!e.f.header.empty()) screen.recolour(g.boxTop + 1, g.left, g.boxTop + 1, g.right, slots.slot(15));
      if (!e.f.footer.empty()) screen.recolour(g.boxBottom - 1, g.left, g.boxBottom - 1, g.right, slots.slot(16));
    }
  }
}

int ColourSample::target(const KeyEvent& ev) const {
  if (ev.code == key::kEsc) return kAsk;
  if (ev.code != key::kLeftDown) return kNothing;
  // The search runs from the last piece back, so the last-drawn, innermost element wins over the
  // frame that holds it.
  for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p)
    if (inside(*p, ev.row, ev.col)) return p->slot;
  return kNothing;
}

int ColourGrid::attributeAt(int row, int col) {
  const int r = row - kGridTop;
  // Two screen columns per colour: columns 6 and 7 give c = 0, 36 and 37 give c = 15, and 38 gives
  // c = 16, which is refused.
  const int c = (col - kGridLeft) / 2;
  // The col < kGridLeft test is needed because integer division rounds toward zero: column 5 would
  // otherwise give c = 0.
  if (r < 0 || r > 15 || col < kGridLeft || c > 15) return -1;
  return r * 16 + c;
}

bool ColourGrid::closeCorner(int row, int col) {
  // The frame's right corner is at column 3 + 38 + 1 = 42, so the close box is columns 39..41 of
  // row 3, laid out the same way ColourSample::addFrame lays out its close boxes.
  const int right = kBoxLeft + kClientCols + 1;
  return row == kBoxTop && col >= right - 3 && col <= right - 1;
}

int ColourGrid::target(const KeyEvent& ev) {
  if (ev.code == key::kEsc) return kNone;
  if (ev.code != key::kLeftDown) return kStay;
  // Only a left press counts; a click outside both the close box and the grid keeps the picker
  // open.
  if (closeCorner(ev.row, ev.col)) return kNone;
  const int attr = attributeAt(ev.row, ev.col);
  return attr >= 0 ? attr : kStay;
}

}  // namespace kob::forms
