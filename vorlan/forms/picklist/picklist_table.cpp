// TablePickList: the list over a table of the engine's work areas.
#include "vorlan/forms/picklist/picklist_table.h"

#include <algorithm>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/core/error.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/browse_blocks.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_layout.h"
#include "vorlan/forms/picklist/picklist_session.h"

namespace kob::forms {

using widgets::TableBrowser;

namespace {

dbf::WorkAreas& workAreas(Runtime& rt) { return rt.service<dbf::WorkAreas>(); }

// The current work area; none raises the engine's error (null when the
// handler lets the program go on).
dbf::WorkArea* inUse(Runtime& rt, const char* operation) {
  // When the error handler lets the program go on, raise returns and the null area is handed back,
  // so the caller must test for it.
  dbf::WorkArea* w = workAreas(rt).current();
  if (!w) rt.raise(dbf::tableError(eg::kNoTable, dbf::sub::kNoTable, 0, {}, "Area di lavoro non in uso", operation));
  return w;
}

// Makes the area named by an alias or a number current; an unknown alias
// raises the engine's error.
void selectArea(Runtime& rt, const Value& table) {
  dbf::WorkAreas& areas = workAreas(rt);
  // A number selects that area directly after truncation; text is looked up as an alias.
  if (table.isNumber()) {
    areas.select(static_cast<int>(table.asNumber()));
  } else if (dbf::WorkArea* w = areas.find(table.asText())) {
    areas.select(w->number());
  } else {
    rt.raise(dbf::tableError(eg::kNoAlias, dbf::sub::kNoTable, 0, {}, "Alias inesistente", "DBSELECTAREA"));
  }
}

// The caller's area, order, filter and scope, taken when the list starts and
// put back when it ends, however it ends.
class AreaState {
 public:
  // The caller's area number is taken here, before run selects the list's table.
  explicit AreaState(Runtime& rt) : rt_(rt), area_(workAreas(rt).currentNumber()) {}
  // Called once the list's own table is current; until then table_ stays 0 and the destructor only
  // reselects the caller's area.
  void takeTable(dbf::WorkArea& w) {
    table_ = w.number();
    order_ = w.order();
    filter_ = w.filterText();
    top_ = w.scopeTop();
    bottom_ = w.scopeBottom();
  }
  ~AreaState() {
    try {
      // Scope, filter and order are put back on the list's table before the caller's area is
      // selected again.
      if (dbf::WorkArea* w = table_ ? workAreas(rt_).area(table_) : nullptr) {
        w->setScope(top_, bottom_);
        w->setFilter(filter_);
        w->setOrder(order_);
      }
      workAreas(rt_).select(area_);
    } catch (...) {
      // An error while putting things back must not replace the one that
      // ended the list; the engine has reported it through its handler.
    }
  }
  AreaState(const AreaState&) = delete;
  AreaState& operator=(const AreaState&) = delete;

 private:
  Runtime& rt_;
  int area_;
  int table_ = 0;
  int order_ = 0;
  std::string filter_;
  Value top_, bottom_;
};

}  // namespace

TablePickList::TablePickList(Runtime& rt, TablePickSpec desc, PickOptions opts)
    : rt_(rt), spec_(std::move(desc)), opts_(std::move(opts)) {}

bool TablePickList::position(dbf::WorkArea& w) {
  // With an active order the start value is a key, sought softly; without one a positive number is
  // a record number; otherwise the list starts at the top.
  if (w.order() > 0) {
    w.seek(spec_.start, true, false);
  } else if (spec_.start.asNumber() > 0) {
    w.goTo(static_cast<uint32_t>(spec_.start.asNumber()));
  } else {
    w.goTop();
  }
  // Falling past the end moves to the last record, so only an empty selection (filter or scope
  // leaving nothing) still reads as end of file and returns false.
  if (w.eof()) w.goBottom();
  return !w.eof();
}

std::string TablePickList::lineText() {
  Value v;
  if (BlockData* b = spec_.line.asBlock()) v = b->call(rt_, {});
  else if (spec_.line.isText()) v = evaluate(rt_, spec_.line.asText());
  return v.isText() ? v.textCopy() : std::string();
}

// Moves one record at a time and returns how far it really went. Going forward it stops at end of
// file and steps back onto the last record; going back it stops at the beginning without counting
// that step. Asked for 3 with two records left, it returns 2.
int TablePickList::skipRows(dbf::WorkArea& w, int n) {
  int moved = 0;
  while (moved < n) {
    w.skip(1);
    if (w.eof()) {
      w.skip(-1);
      break;
    }
    ++moved;
  }
  while (moved > n) {
    w.skip(-1);
    if (w.bof()) break;
    --moved;
  }
  return moved;
}

bool TablePickList::run() {
  AreaState state(rt_);
  // A nil or empty alias keeps the current area.
  if (spec_.table.isNumber() || (spec_.table.isText() && !spec_.table.asText().empty())) selectArea(rt_, spec_.table);
  dbf::WorkArea* table = inUse(rt_, "DBGOTOP");
  if (!table) return false;
  dbf::WorkArea& w = *table;
  state.takeTable(w);
  // A tag name is turned into its order number by the work area.
  if (spec_.order.isNumber()) w.setOrder(static_cast<int>(spec_.order.asNumber()));
  else if (spec_.order.isText()) w.setOrder(w.orderByName(spec_.order.asText()));
  if (!spec_.filter.empty()) w.setFilter(spec_.filter);
  // Each end of the range is set on its own, keeping the other end as it already is.
  if (spec_.scopeTop) w.setScope(*spec_.scopeTop, w.scopeBottom());
  if (spec_.scopeBottom) w.setScope(w.scopeTop(), *spec_.scopeBottom);
  if (!position(w)) {
    msgInfo(rt_, "Nessuna registrazione selezionabile", "");
    return false;
  }

  Screen& screen = rt_.service<Console>().screen();
  // The key list is resolved once and written back into the options, so the bar and bindKeys see
  // the same text.
  const std::string keys = KeyList::resolveText(rt_, opts_.keys);
  opts_.keys = keys;  // evaluated once
  const bool framed = opts_.style != 0;
  const std::vector<std::string> head = PickLayout::lines(opts_.header);
  const std::vector<std::string> foot = PickLayout::lines(opts_.footer);
  // The width comes from the current record's line text and the header and footer lines, then is
  // held between 1 and the screen width less 2 for the frame: on 80 columns a framed list is at
  // most 78 wide.
  int width = static_cast<int>(lineText().size());
  for (const auto* part : {&head, &foot})
    for (const std::string& s : *part) width = std::max(width, static_cast<int>(s.size()));
  width = std::clamp(width, 1, screen.maxCol() + 1 - (framed ? 2 : 0));
  // Each header or footer adds its lines plus one separator row: two header lines and one footer
  // line give 3 + 2 = 5.
  const int extra = (head.empty() ? 0 : static_cast<int>(head.size()) + 1) +
                    (foot.empty() ? 0 : static_cast<int>(foot.size()) + 1);
  int rows = (opts_.rows && *opts_.rows > 0 ? *opts_.rows : spec_.rows) + extra;
  // By default the box is centred: with maxRow 24 and 15 rows, top is 4; any top is held within
  // 0..maxRow.
  int top = std::clamp(opts_.top.value_or((screen.maxRow() - rows) / 2), 0, screen.maxRow());
  int left = opts_.left.value_or(-1);
  if (left < 0) left = (screen.maxCol() + 1 - width) / 2;
  // A framed box ends at left + width + 1 and an unframed one at left + width - 1. With maxCol 79,
  // width 78, framed and left 5, the box would end at 84, so left becomes 0.
  if (left + width + (framed ? 1 : -1) > screen.maxCol()) left = screen.maxCol() - width - (framed ? 1 : -1);
  left = std::max(left, 0);
  // A box running below the last row is shortened, but it keeps at least one data row beyond the
  // header and footer rows.
  if (top + rows + (framed ? 2 : 0) > screen.maxRow()) rows = std::max(screen.maxRow() - top - (framed ? 2 : 0), extra + 1);
  const PickRect rect{top, left, top + rows + (framed ? 1 : -1), left + width + (framed ? 1 : -1)};

  // The fixed keys come before the caller's; with no caller keys a single default code is appended
  // instead.
  const KeyBar bar = KeyBar::build(KeyList::parse("5\xA7" "24\xA7" "18\xA7" "3\xA7" "31\xA7" "30\xA7" +
                                                  (keys.empty() ? std::string("13") : keys)));
  const std::vector<uint8_t> colours = pickColours(rt_, opts_.colours, false);
  // The session and frame are declared after the area state, so they are destroyed first: the
  // screen and keys come back before the area, order, filter and scope are restored.
  PickSession session(rt_, bar);
  PickFrame frame(rt_, rect, opts_.style, bar);
  const PickRect in = frame.inner();
  Ref<TableBrowser> b = makeRef<TableBrowser>(rt_, in.top, in.left, in.bottom, in.right);
  widgets::BrowseSource src;
  // The source lambdas hold the work area by reference; they are only used inside the loop below,
  // while w is alive.
  src.skip = [this, &w](int n) { return skipRows(w, n); };
  src.goTop = [&w] { w.goTop(); };
  src.goBottom = [&w] { w.goBottom(); };
  b->setSource(std::move(src));
  PickSession::dressList(*b, width, [this] { return lineText(); }, colours, opts_, framed ? opts_.style : 1);
  if (!opts_.colourFunction.isNil()) b->setRowColors(widgets::rowColorsOfBlock(rt_, opts_.colourFunction));
  // A double click on a row moves there and queues Enter, so the list ends as if Enter had been
  // pressed; a click outside the rows queues nothing.
  b->setKey(key::kLeftDouble, [this](TableBrowser& br, const KeyEvent& ev) {
    if (br.moveToCell(ev.row, ev.col)) rt_.service<Console>().queue().push(key::kEnter);
    return 0;
  });
  // A right click returns -1, which ends the loop with this event, and run then reports no choice.
  b->setKey(key::kRightDown, [](TableBrowser&, const KeyEvent&) { return -1; });
  PickSession::bindLeftClick(rt_, *b, frame);
  PickSession::bindKeys(rt_, *b, opts_);

  // The first colour entry is used for the frame and its tees.
  frame.open(colours.front());
  frame.drawTees(static_cast<int>(head.size()), static_cast<int>(foot.size()), colours.front());
  frame.drawButtons();
  const KeyEvent last = PickSession::loop(rt_, *b, opts_.afterKey);
  // Any ending other than Esc or a right click, including a listed key returning -1, counts as a
  // choice, and the table stays on the current record.
  return last.code != key::kEsc && last.code != key::kRightDown;
}

}  // namespace kob::forms
