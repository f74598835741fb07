// MenuRunner: drawing and the modal loop of the top bar and pop-up menus.
#include "platform/widgets/menu_runner.h"

#include <algorithm>
#include <string>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/runtime.h"

namespace kob::widgets {

// The wrap default comes from the runtime settings. barSel_ stays -1 until run().
MenuRunner::MenuRunner(Runtime& rt, std::shared_ptr<Menu> root, int row, int col)
    : rt_(&rt),
      con_(&rt.service<Console>()),
      root_(std::move(root)),
      rootRow_(row),
      rootCol_(col),
      wrap_(rt.settings().wrap) {}

// Each bar item takes its caption plus one blank on either side; for example, "File" and "Edit"
// give columns 0 and 6.
std::vector<int> MenuRunner::barColumns() const {
  std::vector<int> cols;
  int x = 0;
  for (int i = 0; i < root_->size(); ++i) {
    cols.push_back(x);
    x += static_cast<int>(root_->item(i).caption().size()) + 2;
  }
  return cols;
}

// The whole of row 0 is blanked first, so no leftovers remain from longer captions. The selected
// item keeps its selected colour while its pop-up is open, but its hot-key letter is then coloured
// again, because `sel` also requires that no pop-up is open.
void MenuRunner::drawBar() {
  if (!isBar()) return;
  Screen& s = con_->screen();
  Screen::Batch batch(s);
  s.write(0, 0, std::string(static_cast<size_t>(s.cols()), ' '), colors_.normal);
  const std::vector<int> cols = barColumns();
  for (int i = 0; i < root_->size(); ++i) {
    const MenuItem& it = root_->item(i);
    const bool sel = i == barSel_ && open_.empty();
    const uint8_t a = it.disabled ? colors_.disabled : (i == barSel_ ? colors_.selected : colors_.normal);
    s.write(0, cols[static_cast<size_t>(i)], " " + it.caption() + " ", a);
    if (!it.disabled && !sel && it.hotKeyPos() >= 0)
      s.recolour(0, cols[static_cast<size_t>(i)] + 1 + it.hotKeyPos(), 0, cols[static_cast<size_t>(i)] + 1 + it.hotKeyPos(),
                 colors_.hotKey);
  }
}

// A separator spans the full box width, frame columns included, with tees joining the sides. Text
// starts with a blank at left+1, so the hot-key letter is at left+2+pos. The tick overwrites that
// blank, and the sub-menu pointer sits in the last inner column.
void MenuRunner::drawPopup(const Level& l) {
  Screen& s = con_->screen();
  Screen::Batch batch(s);
  s.drawBox(l.top, l.left, l.bottom, l.right, 1, colors_.normal);
  s.shadow(l.top, l.left, l.bottom, l.right);
  const int inner = l.right - l.left - 1;
  const glyph::FramePieces frame = glyph::frameStyle(1);
  for (int i = 0; i < l.menu->size(); ++i) {
    const MenuItem& it = l.menu->item(i);
    const int r = l.top + 1 + i;
    if (it.isSeparator()) {
      std::u32string line(static_cast<size_t>(inner + 2), frame[glyph::FramePieces::kTop]);
      line.front() = frame[glyph::FramePieces::kTeeLeft];
      line.back() = frame[glyph::FramePieces::kTeeRight];
      s.writeGlyphs(r, l.left, line, colors_.normal);
      continue;
    }
    const bool sel = i == l.sel;
    const uint8_t a = it.disabled ? colors_.disabled : (sel ? colors_.selected : colors_.normal);
    std::string text = " " + it.caption();
    text.resize(static_cast<size_t>(inner), ' ');
    s.write(r, l.left + 1, text, a);
    if (it.ticked) s.writeGlyphs(r, l.left + 1, U"\u221A", a);
    if (it.opensMenu()) s.writeGlyphs(r, l.right - 1, std::u32string(1, glyph::kPointerRight), a);
    if (!it.disabled && !sel && it.hotKeyPos() >= 0)
      s.recolour(r, l.left + 2 + it.hotKeyPos(), r, l.left + 2 + it.hotKeyPos(), colors_.hotKey);
  }
}

void MenuRunner::openPopup(std::shared_ptr<Menu> menu, int row, int col) {
  Screen& s = con_->screen();
  // The box is clamped so that it still fits with its shadow (two columns to the right, one row
  // below); on 80 columns with w 12, col is at most 66. The saved area includes the shadow and is
  // clipped to the screen.
  const int w = menu->captionWidth() + 5;
  const int h = menu->size() + 2;
  col = std::max(0, std::min(col, s.cols() - w - 2));
  row = std::max(0, std::min(row, s.rows() - h - 1));
  Level l;
  l.menu = std::move(menu);
  l.sel = l.menu->first();
  l.top = row;
  l.left = col;
  l.bottom = row + h - 1;
  l.right = col + w - 1;
  l.saved = s.save(l.top, l.left, std::min(l.bottom + 1, s.maxRow()), std::min(l.right + 2, s.maxCol()));
  open_.push_back(std::move(l));
  drawPopup(open_.back());
}

// A bar item's pop-up opens under its bar column at rootRow_. A nested pop-up opens just right of
// its parent's frame, on the row of the parent's selected item; openPopup may still shift it.
void MenuRunner::openSelected() {
  MenuItem* it = selectedItem();
  if (!it || !it->opensMenu()) return;
  if (open_.empty()) {
    openPopup(it->submenu, rootRow_, barColumns()[static_cast<size_t>(barSel_)]);
    return;
  }
  const Level& parent = open_.back();
  openPopup(it->submenu, parent.top + 1 + parent.sel, parent.right + 1);
}

// Restores the screen saved when the level opened, so levels must close innermost first: open_ is
// used as a stack.
void MenuRunner::closeInnermost() {
  if (open_.empty()) return;
  con_->screen().restore(open_.back().saved);
  open_.pop_back();
}

void MenuRunner::closeAll() {
  Screen::Batch batch(con_->screen());
  while (!open_.empty()) closeInnermost();
}

// With nothing open, the selection is the bar item (top bar only); otherwise it is the innermost
// pop-up's.
MenuItem* MenuRunner::selectedItem() {
  if (open_.empty()) {
    if (!isBar() || barSel_ < 0 || barSel_ >= root_->size()) return nullptr;
    return &root_->item(barSel_);
  }
  const Level& l = open_.back();
  if (l.sel < 0 || l.sel >= l.menu->size()) return nullptr;
  return &l.menu->item(l.sel);
}

// Opening a sub-menu does not end the loop. Any other selectable item, even one with no action,
// sets chosen_, and run() checks it after each event.
bool MenuRunner::activate() {
  MenuItem* it = selectedItem();
  if (!it || !it->selectable()) return false;
  if (it->opensMenu()) {
    openSelected();
    return false;
  }
  chosen_ = it;
  return true;
}

// The pop-ups are closed before the selection moves, so their saved screens are restored in order;
// if one was open, the new item's pop-up opens. If no other item is selectable, the selection
// stays.
void MenuRunner::moveBar(int delta) {
  const bool wasOpen = !open_.empty();
  closeAll();
  const int next = delta > 0 ? root_->next(barSel_, wrap_) : root_->previous(barSel_, wrap_);
  if (next >= 0) barSel_ = next;
  drawBar();
  if (wasOpen) openSelected();
}

// The full row is rewritten each round; with no selection it is left blank.
void MenuRunner::showMessage() {
  if (messageRow_ < 0) return;
  Screen& s = con_->screen();
  const MenuItem* it = selectedItem();
  std::string text = it ? it->message : std::string();
  text.resize(static_cast<size_t>(s.cols()), ' ');
  s.write(messageRow_, 0, text, messageAttr_);
}

// Always returns false. Codes 272 to 309 index key::kAltRow for a bar hot key; they close the
// pop-ups and open or choose that bar item. Otherwise only byte codes 32 to 255 (not 127) search
// the innermost menu after its current selection.
bool MenuRunner::applyLetter(int code) {
  if (isBar() && code >= 272 && code < 272 + 38) {
    const char letter = key::kAltRow[code - 272];
    const int i = root_->findHotKey(letter, -1);
    if (i < 0) return false;
    closeAll();
    barSel_ = i;
    drawBar();
    activate();
    return false;
  }
  if (code < 32 || code > 255 || code == 127) return false;
  const Menu& menu = open_.empty() ? *root_ : *open_.back().menu;
  const int from = open_.empty() ? barSel_ : open_.back().sel;
  const int i = menu.findHotKey(static_cast<char>(code), from);
  if (i < 0) return false;
  if (open_.empty()) barSel_ = i;
  else open_.back().sel = i;
  activate();
  return false;
}

// Shortcuts are looked up first, in the whole tree, so they win over navigation and hot keys. Esc
// leaves only from the bar with nothing open, or from a pop-up run on its own; otherwise it closes
// one level.
bool MenuRunner::applyKey(const KeyEvent& ev) {
  const int code = ev.code;
  if (MenuItem* it = root_->findShortcut(code)) {
    chosen_ = it;
    return false;
  }
  if (code == key::kEsc) {
    if (open_.empty() || (!isBar() && open_.size() == 1)) return true;
    closeInnermost();
    return false;
  }
  if (open_.empty()) {
    if (code == key::kLeft) moveBar(-1);
    else if (code == key::kRight) moveBar(1);
    else if (code == key::kEnter || code == key::kDown) activate();
    else applyLetter(code);
    return false;
  }
  Level& l = open_.back();
  // When a move finds nothing selectable (-1), the selection is kept.
  auto keep = [](int n, int old) { return n >= 0 ? n : old; };
  switch (code) {
    case key::kUp: l.sel = keep(l.menu->previous(l.sel, wrap_), l.sel); break;
    case key::kDown: l.sel = keep(l.menu->next(l.sel, wrap_), l.sel); break;
    case key::kHome: l.sel = keep(l.menu->first(), l.sel); break;
    case key::kEnd: l.sel = keep(l.menu->last(), l.sel); break;
    case key::kEnter: activate(); break;
    // In the bar's first pop-up, an item without a sub-menu passes Right on to the next bar item;
    // elsewhere Right does nothing then.
    case key::kRight: {
      MenuItem* it = selectedItem();
      if (it && it->opensMenu()) activate();
      else if (isBar() && open_.size() == 1) moveBar(1);
      break;
    }
    case key::kLeft:
      if (open_.size() > 1) closeInnermost();
      else if (isBar()) moveBar(-1);
      break;
    default:
      applyLetter(code);
      break;
  }
  return false;
}

// Only a left press or double click counts. Pop-ups are tested innermost first, since inner boxes
// overlap outer ones, and a hit closes every level above the clicked one. A click on the frame or
// a separator changes nothing more.
bool MenuRunner::applyMouse(const KeyEvent& ev) {
  if (ev.code != key::kLeftDown && ev.code != key::kLeftDouble) return false;
  for (int k = static_cast<int>(open_.size()) - 1; k >= 0; --k) {
    const Level& l = open_[static_cast<size_t>(k)];
    if (ev.row < l.top || ev.row > l.bottom || ev.col < l.left || ev.col > l.right) continue;
    while (static_cast<int>(open_.size()) > k + 1) closeInnermost();
    const int i = ev.row - l.top - 1;
    if (i >= 0 && i < l.menu->size() && l.menu->item(i).selectable()) {
      open_.back().sel = i;
      activate();
    }
    return false;
  }
  // Uses the same widths as barColumns; a click on a disabled bar item is ignored. A miss ends a
  // pop-up run on its own (run returns nullptr); on the top bar it only closes the pop-ups.
  if (isBar() && ev.row == 0) {
    const std::vector<int> cols = barColumns();
    for (int i = 0; i < root_->size(); ++i) {
      const int x = cols[static_cast<size_t>(i)];
      if (ev.col < x || ev.col >= x + static_cast<int>(root_->item(i).caption().size()) + 2) continue;
      if (!root_->item(i).selectable()) return false;
      closeAll();
      barSel_ = i;
      drawBar();
      activate();
      return false;
    }
  }
  if (!isBar()) return true;
  closeAll();
  return false;
}

// An out-of-range or unselectable `selected` falls back to the first selectable item, or -1 when
// there is none. Each round redraws every level outer to inner. The screen is restored before the
// action runs.
MenuItem* MenuRunner::run(int selected) {
  chosen_ = nullptr;
  closeAll();
  const int pre = selected - 1;
  if (isBar()) {
    barSel_ = pre >= 0 && pre < root_->size() && root_->item(pre).selectable() ? pre : root_->first();
    drawBar();
  } else {
    openPopup(root_, rootRow_, rootCol_);
    if (pre >= 0 && pre < root_->size() && root_->item(pre).selectable()) open_.back().sel = pre;
  }
  for (;;) {
    drawBar();
    for (const Level& l : open_) drawPopup(l);
    showMessage();
    con_->screen().setCursorShape(CursorShape::kHidden);
    con_->screen().refresh();
    const KeyEvent ev = con_->waitEvent();
    // The application's hot keys (the close box, the right button, the
    // screenshots) work on the menu as in every form.
    if (con_->hotKeys().contains(ev.code)) {
      con_->runHotKey(ev.code);
      continue;
    }
    const bool leave = ev.isMouse() ? applyMouse(ev) : applyKey(ev);
    if (chosen_ || leave) {
      MenuItem* item = chosen_;
      closeAll();
      drawBar();
      if (item && item->action) item->action();
      return item;
    }
  }
}

}  // namespace kob::widgets
