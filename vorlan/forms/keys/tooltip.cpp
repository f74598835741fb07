// Tooltip: key tooltips of key bars and the tooltip box.
#include "vorlan/forms/keys/tooltip.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/lang/classes.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/keys/keybar.h"

namespace kob::forms {

namespace {

constexpr int kTooltipSlot = 24;

int argInt(const Args& a, int i) { return static_cast<int>(a[i].asNumber()); }

Value fnTooltip(Runtime&, Args& a) {
  auto t = makeRef<Tooltip>();
  // Without arguments the tooltip keeps its defaults: no keys, row and column 0.
  if (a.size() > 0) t->init(a[0].textCopy(), argInt(a, 1), argInt(a, 2));
  return Value::object(t);
}

void defineClass(Runtime& rt) {
  ClassInfo& c = rt.service<ClassTable>().define("VRL_TOOLTIP");
  // One pointer-to-member lambda gives each int field a getter and a setter that truncates the
  // assigned number.
  auto intMember = [&c](const char* name, int Tooltip::*field) {
    c.memberOf<Tooltip>(
        name, [field](Runtime&, Tooltip& t) { return Value::integer(t.*field); },
        [field](Runtime&, Tooltip& t, const Value& v) { t.*field = static_cast<int>(v.asNumber()); });
  };
  intMember("nItem", &Tooltip::nItem);
  intMember("nRow", &Tooltip::nRow);
  intMember("nCol", &Tooltip::nCol);
  c.memberOf<Tooltip>(
      "cKeys", [](Runtime&, Tooltip& t) { return Value::text(t.cKeys); },
      [](Runtime&, Tooltip& t, const Value& v) { t.cKeys = v.textCopy(); });
  // cScreen has only a getter, so expressions can read the saved box but not set it.
  c.memberOf<Tooltip>("cScreen", [](Runtime&, Tooltip& t) { return Value::text(t.screenText()); });
  c.methodOf<Tooltip>("Init", [](Runtime&, Tooltip& t, Args& a) {
    t.init(a[0].textCopy(), argInt(a, 1), argInt(a, 2));
    return Value();
  });
  c.methodOf<Tooltip>("Show", [](Runtime& rt, Tooltip& t, Args& a) {
    t.show(rt, a.has(0) ? argInt(a, 0) : rt.service<Console>().mouseCol());
    return Value();
  });
  c.methodOf<Tooltip>("Clear", [](Runtime& rt, Tooltip& t, Args&) {
    t.clear(rt);
    return Value();
  });
}

}  // namespace

void Tooltip::init(std::string keys, int row, int col) {
  cKeys = std::move(keys);
  nRow = row;
  nCol = col;
  nItem = 0;
  // The saved box is dropped without touching the screen.
  saved_.reset();
}

void Tooltip::show(Runtime& rt, int mouseCol) {
  int code = KeyBar::whatKey(rt.service<KeyClickMap>().map(), mouseCol - nCol);
  // Moving within the same label changes nothing. Over a separator or past the labels the code is
  // 0, so with nothing shown it also returns here.
  if (code == nItem) return;
  clear(rt);
  std::string descr = code != 0 ? KeyList::resolve(rt, cKeys).describe(code) : std::string();
  if (!descr.empty()) {
    Screen& screen = rt.service<Console>().screen();
    SavedBox box = showText(screen, nRow - 1, mouseCol, descr, rt.service<ColourSlots>().slot(kTooltipSlot));
    // Only a box actually written is kept, so shown() stays false when the row is off the screen.
    if (!box.empty()) saved_ = std::move(box);
  }
  // Recorded even when the key has no description, so later moves over the same key return early
  // at the check above.
  nItem = code;
}

void Tooltip::clear(Runtime& rt) {
  if (saved_) rt.service<Console>().screen().restore(*saved_);
  saved_.reset();
  nItem = 0;
}

// col 70, length 20 and maxCol 79 give 60. A text wider than the screen would give a negative
// column, held at 0.
int Tooltip::fitColumn(int col, int length, int maxCol) { return std::max(0, std::min(col, maxCol + 1 - length)); }

SavedBox Tooltip::showText(Screen& screen, int row, int col, std::string_view text, uint8_t attr) {
  if (text.empty() || row < 0 || row > screen.maxRow()) return {};
  // Text is cut to the screen width so that it fits after fitColumn: 100 bytes on 80 columns start
  // at 0 and show 80.
  int len = std::min(static_cast<int>(text.size()), screen.cols());
  int at = fitColumn(col, len, screen.maxCol());
  SavedBox box = screen.save(row, at, row, at + len - 1);
  screen.write(row, at, text.substr(0, static_cast<size_t>(len)), attr);
  return box;
}

void registerTooltipClass(Runtime& rt) {
  defineClass(rt);
  rt.functions().add("VRL_TOOLTIP", fnTooltip);
}

}  // namespace kob::forms
