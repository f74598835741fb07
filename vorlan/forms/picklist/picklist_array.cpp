// ArrayPickList: the list over an array of texts.
#include "vorlan/forms/picklist/picklist_array.h"

#include <memory>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/browse_blocks.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_layout.h"
#include "vorlan/forms/picklist/picklist_session.h"

namespace kob::forms {

using widgets::TableBrowser;

// Returns the caller's colours unchanged when there are any. Otherwise it reads application slots
// 11, 12, 15, 16, 13, 14 in that order and leaves out 13 and 14 when `flags` is set, so the flag
// list gets four colours and the array list gets six.
std::vector<uint8_t> pickColours(Runtime& rt, const std::vector<uint8_t>& given, bool flags) {
  if (!given.empty()) return given;
  const ColourSlots& slots = rt.service<ColourSlots>();
  std::vector<uint8_t> out;
  for (int n : {11, 12, 15, 16, 13, 14}) {
    if (flags && (n == 13 || n == 14)) continue;
    out.push_back(slots.slot(n));
  }
  return out;
}

// Only a list opened with F2, the console's last key, is anchored to the active field. Any other
// key gives no anchor, and the list then places itself.
std::optional<PickAnchor> activeAnchor(Runtime& rt) {
  if (rt.service<Console>().lastKey() != key::kF2) return std::nullopt;
  return rt.service<ActiveField>().current();
}

std::vector<std::string> ArrayPickList::itemsOf(const Value& v) {
  std::vector<std::string> out;
  if (const ArrayData* a = v.asArray()) {
    // Array items that are not text become empty strings, so each item keeps the 1-based index it
    // has in the caller's array.
    for (const Value& item : a->items) out.push_back(item.isText() ? item.textCopy() : std::string());
    return out;
  }
  if (!v.isText() || v.asText().empty()) return out;
  const std::string_view s = v.asText();
  size_t start = 0;
  // Splitting keeps empty pieces. "A§§B" gives three items with an empty middle one, and a text
  // ending in "§" gives a trailing empty item.
  for (size_t sep = s.find('\xA7'); sep != std::string_view::npos; sep = s.find('\xA7', start)) {
    out.emplace_back(s.substr(start, sep - start));
    start = sep + 1;
  }
  out.emplace_back(s.substr(start));
  return out;
}

ArrayPickList::ArrayPickList(Runtime& rt, std::vector<std::string> items, PickOptions opts)
    : rt_(rt), items_(std::move(items)), opts_(std::move(opts)) {}

int ArrayPickList::run() {
  // An empty list shows the notice and returns 0, the same result as a cancel.
  if (items_.empty()) {
    msgInfo(rt_, "Nessuna selezione disponibile", "");
    return 0;
  }
  Screen& screen = rt_.service<Console>().screen();
  const std::string keys = KeyList::resolveText(rt_, opts_.keys);
  // The resolved key text replaces the option, so the layout's bar and bindKeys below work from
  // the same keys.
  opts_.keys = keys;  // evaluated once
  const PickLayout l = PickLayout::compute(screen.maxRow(), screen.maxCol(), items_, 0, opts_,
                                           {"5\xA7" "24", keys, "13"});
  const KeyBar bar = KeyBar::build(KeyList::parse(l.bar));
  const std::vector<uint8_t> colours = pickColours(rt_, opts_.colours, false);
  PickSession session(rt_, bar);
  PickFrame frame(rt_, l.rect, opts_.style, bar);

  const PickRect in = frame.inner();
  Ref<TableBrowser> b = makeRef<TableBrowser>(rt_, in.top, in.left, in.bottom, in.right);
  // The current row is a shared 1-based index that starts where the layout put it, at the anchored
  // field's matching item or at 1. The display block, the handlers and the final check all read
  // it.
  auto index = std::make_shared<int>(l.start);
  const int count = static_cast<int>(items_.size());
  b->setSource(widgets::BrowseSource::overIndex(index, [count] { return count; }));
  const std::vector<std::string>* items = &items_;
  PickSession::dressList(
      *b, l.width,
      [items, index] { return *index > 0 ? (*items)[static_cast<size_t>(*index - 1)] : std::string(); }, colours,
      opts_, opts_.style ? opts_.style : 1);
  if (!opts_.colourFunction.isNil()) b->setRowColors(widgets::rowColorsOfBlock(rt_, opts_.colourFunction));

  int chosen = 0;
  // Enter records the current row and returns -1, which ends the loop.
  b->setKey(key::kEnter, [&chosen, index](TableBrowser&, const KeyEvent&) {
    chosen = *index;
    return -1;
  });
  // A double click chooses only when moveToCell lands on a row. Anywhere else it returns 0 and the
  // list stays open.
  b->setKey(key::kLeftDouble, [&chosen, index](TableBrowser& br, const KeyEvent& ev) {
    if (!br.moveToCell(ev.row, ev.col)) return 0;
    chosen = *index;
    return -1;
  });
  // A right click ends the loop without touching `chosen`, so run() returns 0.
  b->setKey(key::kRightDown, [](TableBrowser&, const KeyEvent&) { return -1; });
  PickSession::bindLeftClick(rt_, *b, frame);
  PickSession::bindKeys(rt_, *b, opts_);

  // `colours` holds the caller's colours or the slot colours, and the first of them is used for
  // the box, its interior and the T pieces.
  frame.open(colours.front());
  frame.drawTees(l.headLines, l.footLines, colours.front());
  frame.drawButtons();
  const KeyEvent last = PickSession::loop(rt_, *b, opts_.afterKey);
  // When the event that ended the loop is one of the caller's listed keys, the current row counts
  // as chosen, as it does with Enter.
  if (KeyList::parse(keys).find(last.code)) chosen = *index;  // a listed key ended it
  // As run() returns, the destructors of `frame` and `session` run, and the frame puts back the
  // screen saved by open().
  return chosen;
}

}  // namespace kob::forms
