// KeyMenu: entries, placement and the choice of a form's key menu.
#include "vorlan/forms/keys/keymenu.h"

#include <algorithm>

#include "platform/console/console.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/keys/keylabel.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::forms {

namespace {

constexpr int kLabelWidth = 8;

// PadC(): the extra blank goes to the right.
std::string padCentred(std::string_view s, int width) {
  int len = static_cast<int>(s.size());
  if (len >= width) return std::string(s.substr(0, static_cast<size_t>(width)));
  // The odd blank goes to the right: "F2" in 8 columns gets 3 blanks before and 3 after, "Esc"
  // gets 2 before and 3 after. A longer text is cut to the width.
  int before = (width - len) / 2;
  return std::string(static_cast<size_t>(before), ' ') + std::string(s) +
         std::string(static_cast<size_t>(width - len - before), ' ');
}

// Puts back the cursor shape and position when the menu ends.
class CursorKeeper {
 public:
  // Captures position and shape at construction, so the destructor restores them on every return
  // from run, the early one included; copying is barred so the restore happens once.
  explicit CursorKeeper(Screen& s) : s_(s), row_(s.cursorRow()), col_(s.cursorCol()), shape_(s.cursorShape()) {}
  ~CursorKeeper() {
    s_.setCursor(row_, col_);
    s_.setCursorShape(shape_);
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  Screen& s_;
  int row_, col_;
  CursorShape shape_;
};

}  // namespace

std::string KeyMenu::entryText(int code, std::string_view description) {
  return padCentred(keyLabel(code), kLabelWidth) + " " + std::string(description) + " ";
}

std::vector<KeyMenuEntry> KeyMenu::formEntries(const KeyList& keys, bool hasPageHelp) {
  std::vector<KeyMenuEntry> out;
  for (const KeyEntry& e : keys.entries()) {
    // A list entry's own label wins over the standard description. The three help entries below
    // follow the form keys in every menu.
    std::string descr = e.label.empty() ? keyDescrDefault(e.code) : e.label;
    out.push_back({e.code, entryText(e.code, descr)});
  }
  out.push_back({key::kShiftF1, entryText(key::kShiftF1, hasPageHelp ? "Manuale operativo online"
                                                                      : "Questo help di pagina")});
  out.push_back({key::kAltF1, entryText(key::kAltF1, "Stampa finestra applicazione")});
  out.push_back({key::kCtrlF1, entryText(key::kCtrlF1, "Screenshot finestra applicazione")});
  return out;
}

// Left 0, cols 80 and widest entry 30 give 48. When the entries are wider than the form allows,
// the menu stops at column 1.
int KeyMenu::menuLeft(int left, int cols, int widest) { return std::max(left + cols - widest - 2, 1); }

int KeyMenu::run(Runtime& rt, const Request& req) {
  Console& con = rt.service<Console>();
  CursorKeeper cursor(con.screen());
  std::vector<KeyMenuEntry> entries = formEntries(req.keys, !req.pageHelp.empty());
  KeyMenuPick pick;
  size_t widest = 0;
  for (const KeyMenuEntry& e : entries) {
    pick.items.push_back(e.text);
    // Width is counted in bytes of the entry text.
    widest = std::max(widest, e.text.size());
  }
  pick.top = req.borderRow + 1;
  pick.left = menuLeft(req.left, req.cols, static_cast<int>(widest));
  pick.header = "Tasti attivi";
  const ColourSlots& slots = rt.service<ColourSlots>();
  pick.colours = {slots.slot(22), slots.slot(23), slots.slot(22), slots.slot(22)};
  int chosen = req.pick ? req.pick(rt, pick) : zoomArray(rt, pick);
  // 0 (cancelled) and any number outside the entries give 0 and queue nothing.
  if (chosen < 1 || chosen > static_cast<int>(entries.size())) return 0;
  int code = entries[static_cast<size_t>(chosen - 1)].code;
  // With page help, Shift+F1 opens the help and is not queued. Without an opener it does nothing,
  // yet its code is still returned.
  if (code == key::kShiftF1 && !req.pageHelp.empty()) {
    if (req.openHelp) req.openHelp(rt, req.pageHelp);
  } else {
    con.queue().push(code);
  }
  return code;
}

int KeyMenu::zoomArray(Runtime& rt, const KeyMenuPick& pick) {
  PickOptions opts;
  opts.top = pick.top;
  opts.left = pick.left;
  opts.header = pick.header;
  opts.style = pick.frameStyle;
  // Colours are narrowed to byte attributes.
  for (int c : pick.colours) opts.colours.push_back(static_cast<uint8_t>(c));
  opts.keyLabels = true;
  return ArrayPickList(rt, pick.items, std::move(opts)).run();
}

}  // namespace kob::forms
