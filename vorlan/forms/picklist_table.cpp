// TablePickList: the list over a table through the engine's named functions.
#include "vorlan/forms/picklist_table.h"

#include <algorithm>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/core/error.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/browse_blocks.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/form_keys.h"
#include "vorlan/forms/msgbox.h"
#include "vorlan/forms/picklist_array.h"
#include "vorlan/forms/picklist_layout.h"
#include "vorlan/forms/picklist_session.h"

namespace kob::forms {

using widgets::TableBrowser;

namespace {

// A name with no registered function raises the engine's error, and whatever the handler returns
// becomes the result.
Value callNamed(Runtime& rt, std::string_view name, std::vector<Value> args = {}) {
  const FunctionRegistry::Entry* e = rt.functions().find(name);
  if (!e)
    return rt.raise(makeError(eg::kNoFunc, 0, "BASE", "Funzione non disponibile: " + std::string(name),
                              std::string(name)));
  Args a(args);
  return e->fn(rt, a);
}

// The named function's result is read as a logical value, as with EOF and BOF below.
bool flag(Runtime& rt, std::string_view name) { return callNamed(rt, name).asLogical(); }

// The caller's area, order, filter and scope, taken when the list starts and
// put back when it ends, however it ends.
class AreaState {
 public:
  // The caller's area is taken at construction, before run selects the list's table.
  explicit AreaState(Runtime& rt) : rt_(rt), area_(callNamed(rt, "SELECT")) {}
  void takeTable() {
    order_ = callNamed(rt_, "INDEXORD");
    filter_ = callNamed(rt_, "DBFILTER");
    top_ = callNamed(rt_, "ORDSCOPE", {Value::integer(0)});
    bottom_ = callNamed(rt_, "ORDSCOPE", {Value::integer(1)});
    // Set only after all four values were read, so if any read raises, the destructor only
    // reselects the caller's area.
    taken_ = true;
  }
  ~AreaState() {
    try {
      if (taken_) {
        // The two range ends are restored first, then the filter and the order, and the caller's
        // area is selected last.
        callNamed(rt_, "ORDSCOPE", {Value::integer(0), top_});
        callNamed(rt_, "ORDSCOPE", {Value::integer(1), bottom_});
        callNamed(rt_, "DBSETFILTER", {Value(), filter_});
        callNamed(rt_, "DBSETORDER", {order_});
      }
      callNamed(rt_, "DBSELECTAREA", {area_});
    } catch (...) {
      // An error while putting things back must not replace the one that
      // ended the list; the engine has reported it through its handler.
    }
  }
  AreaState(const AreaState&) = delete;
  AreaState& operator=(const AreaState&) = delete;

 private:
  Runtime& rt_;
  Value area_, order_, filter_, top_, bottom_;
  bool taken_ = false;
};

}  // namespace

TablePickList::TablePickList(Runtime& rt, TablePickSpec desc, PickOptions opts)
    : rt_(rt), spec_(std::move(desc)), opts_(std::move(opts)) {}

bool TablePickList::position() {
  // An active order makes the start value a key for a soft seek; otherwise a positive number goes
  // to that record, or the list starts at the top.
  if (callNamed(rt_, "INDEXORD").asNumber() > 0) {
    callNamed(rt_, "DBSEEK", {spec_.start, Value::logical(true)});
  } else if (spec_.start.asNumber() > 0) {
    callNamed(rt_, "DBGOTO", {spec_.start});
  } else {
    callNamed(rt_, "DBGOTOP");
  }
  // Past the end, the last record is taken; still at end of file means nothing is selectable.
  if (flag(rt_, "EOF")) callNamed(rt_, "DBGOBOTTOM");
  return !flag(rt_, "EOF");
}

std::string TablePickList::lineText() {
  Value v;
  if (BlockData* b = spec_.line.asBlock()) v = b->call(rt_, {});
  else if (spec_.line.isText()) v = evaluate(rt_, spec_.line.asText());
  return v.isText() ? v.textCopy() : std::string();
}

// Steps one record per named call and returns the distance really covered: forward stops at end of
// file and steps back onto the last record, backward stops at the beginning without counting that
// step.
int TablePickList::skipRows(int n) {
  int moved = 0;
  while (moved < n) {
    callNamed(rt_, "DBSKIP", {Value::integer(1)});
    if (flag(rt_, "EOF")) {
      callNamed(rt_, "DBSKIP", {Value::integer(-1)});
      break;
    }
    ++moved;
  }
  while (moved > n) {
    callNamed(rt_, "DBSKIP", {Value::integer(-1)});
    if (flag(rt_, "BOF")) break;
    --moved;
  }
  return moved;
}

bool TablePickList::run() {
  AreaState state(rt_);
  // The list's table is selected before takeTable, so the saved order, filter and range are those
  // of that table.
  if (spec_.table.isNumber() || (spec_.table.isText() && !spec_.table.asText().empty()))
    callNamed(rt_, "DBSELECTAREA", {spec_.table});
  state.takeTable();
  // The order is passed as given, number or tag name, to DBSETORDER.
  if (!spec_.order.isNil()) callNamed(rt_, "DBSETORDER", {spec_.order});
  // The filter is given as text with no block.
  if (!spec_.filter.empty()) callNamed(rt_, "DBSETFILTER", {Value(), Value::text(spec_.filter)});
  if (spec_.scopeTop) callNamed(rt_, "ORDSCOPE", {Value::integer(0), *spec_.scopeTop});
  if (spec_.scopeBottom) callNamed(rt_, "ORDSCOPE", {Value::integer(1), *spec_.scopeBottom});
  if (!position()) {
    msgInfo(rt_, "Nessuna registrazione selezionabile", "");
    return false;
  }

  Screen& screen = rt_.service<Console>().screen();
  const std::string keys = KeyList::resolveText(rt_, opts_.keys);
  opts_.keys = keys;  // evaluated once
  const bool framed = opts_.style != 0;
  const std::vector<std::string> head = PickLayout::lines(opts_.header);
  const std::vector<std::string> foot = PickLayout::lines(opts_.footer);
  // Width is the longest of the current record's text and the header and footer lines, limited to
  // the screen width less 2 when framed.
  int width = static_cast<int>(lineText().size());
  for (const auto* part : {&head, &foot})
    for (const std::string& s : *part) width = std::max(width, static_cast<int>(s.size()));
  width = std::clamp(width, 1, screen.maxCol() + 1 - (framed ? 2 : 0));
  const int extra = (head.empty() ? 0 : static_cast<int>(head.size()) + 1) +
                    (foot.empty() ? 0 : static_cast<int>(foot.size()) + 1);
  // A caller's row count counts only when positive; header and footer rows are added either way: 8
  // rows plus one header line gives 10.
  int rows = (opts_.rows && *opts_.rows > 0 ? *opts_.rows : spec_.rows) + extra;
  int top = std::clamp(opts_.top.value_or((screen.maxRow() - rows) / 2), 0, screen.maxRow());
  int left = opts_.left.value_or(-1);
  if (left < 0) left = (screen.maxCol() + 1 - width) / 2;
  // With maxCol 79, an unframed box of width 30 at left 60 would end at 89, so left becomes 79 -
  // 30 + 1 = 50.
  if (left + width + (framed ? 1 : -1) > screen.maxCol()) left = screen.maxCol() - width - (framed ? 1 : -1);
  left = std::max(left, 0);
  // Shortening never goes below one data row beyond the header and footer rows.
  if (top + rows + (framed ? 2 : 0) > screen.maxRow()) rows = std::max(screen.maxRow() - top - (framed ? 2 : 0), extra + 1);
  const PickRect rect{top, left, top + rows + (framed ? 1 : -1), left + width + (framed ? 1 : -1)};

  const KeyBar bar = KeyBar::build(KeyList::parse("5\xA7" "24\xA7" "18\xA7" "3\xA7" "31\xA7" "30\xA7" +
                                                  (keys.empty() ? std::string("13") : keys)));
  const std::vector<uint8_t> colours = pickColours(rt_, opts_.colours, false);
  PickSession session(rt_, bar);
  PickFrame frame(rt_, rect, opts_.style, bar);
  const PickRect in = frame.inner();
  Ref<TableBrowser> b = makeRef<TableBrowser>(rt_, in.top, in.left, in.bottom, in.right);
  widgets::BrowseSource src;
  // The browser moves the table through these named calls, with skipRows reporting how many
  // records it actually moved.
  src.skip = [this](int n) { return skipRows(n); };
  src.goTop = [this] { callNamed(rt_, "DBGOTOP"); };
  src.goBottom = [this] { callNamed(rt_, "DBGOBOTTOM"); };
  b->setSource(std::move(src));
  PickSession::dressList(*b, width, [this] { return lineText(); }, colours, opts_, framed ? opts_.style : 1);
  if (!opts_.colourFunction.isNil()) b->setRowColors(widgets::rowColorsOfBlock(rt_, opts_.colourFunction));
  b->setKey(key::kLeftDouble, [this](TableBrowser& br, const KeyEvent& ev) {
    // A double click that lands on a row queues Enter and the loop ends with it.
    if (br.moveToCell(ev.row, ev.col)) rt_.service<Console>().queue().push(key::kEnter);
    return 0;
  });
  b->setKey(key::kRightDown, [](TableBrowser&, const KeyEvent&) { return -1; });
  PickSession::bindLeftClick(rt_, *b, frame);
  PickSession::bindKeys(rt_, *b, opts_);

  frame.open(colours.front());
  frame.drawTees(static_cast<int>(head.size()), static_cast<int>(foot.size()), colours.front());
  frame.drawButtons();
  const KeyEvent last = PickSession::loop(rt_, *b, opts_.afterKey);
  // Only Esc and a right click report no choice; any other ending leaves the table on the current
  // record and returns true.
  return last.code != key::kEsc && last.code != key::kRightDown;
}

}  // namespace kob::forms
