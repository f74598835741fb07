// FlagPickList: the multiple-choice list over an array of labels.
#include "vorlan/forms/picklist/picklist_flags.h"

#include <memory>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_layout.h"
#include "vorlan/forms/picklist/picklist_session.h"

namespace kob::forms {

using widgets::TableBrowser;

FlagPickList::FlagPickList(Runtime& rt, std::vector<std::string> labels, Value flags, PickOptions opts)
    : rt_(rt), labels_(std::move(labels)), flags_(std::move(flags)), opts_(std::move(opts)) {
  // With style 0 the layout and the frame would give no border, so the flag list raises it to 1
  // before compute() and PickFrame use it.
  if (opts_.style == 0) opts_.style = 1;  // always framed
}

std::vector<bool> FlagPickList::current() const {
  // Every mark starts false. When the flags value is not an array, or is shorter than the labels,
  // the remaining marks stay false; flags past the last label are ignored.
  std::vector<bool> marks(labels_.size(), false);
  if (const ArrayData* a = flags_.asArray())
    for (size_t i = 0; i < marks.size() && i < a->items.size(); ++i) marks[i] = a->items[i].asLogical();
  return marks;
}

void FlagPickList::store(const std::vector<bool>& marks) const {
  // When the flags value is not an array, nothing is written. A shorter array is grown to one item
  // per label, and items past the labels are left as they are.
  ArrayData* a = flags_.asArray();
  if (!a) return;
  if (a->items.size() < marks.size()) a->items.resize(marks.size());
  for (size_t i = 0; i < marks.size(); ++i) a->items[i] = Value::logical(marks[i]);
}

bool FlagPickList::run() {
  // With no labels, no box is drawn and the flags are left untouched.
  if (labels_.empty()) return false;
  Screen& screen = rt_.service<Console>().screen();
  const std::string keys = KeyList::resolveText(rt_, opts_.keys);
  opts_.keys = keys;  // evaluated once
  const PickLayout l = PickLayout::compute(
      screen.maxRow(), screen.maxCol(), labels_, 3, opts_,
      {"-4#Deseleziona tutto\xA7-5#Seleziona tutto\xA7" "5\xA7" "24", keys, "13#Seleziona/Deseleziona\xA7-9"});
  const KeyBar bar = KeyBar::build(KeyList::parse(l.bar));
  const std::vector<uint8_t> colours = pickColours(rt_, opts_.colours, true);
  PickSession session(rt_, bar);
  PickFrame frame(rt_, l.rect, opts_.style, bar);

  // `before` is kept so the caller's flags can be put back when the loop ends without F10.
  const std::vector<bool> before = current();
  // The marks are shared so the display block and every handler read and change the same copy.
  auto marks = std::make_shared<std::vector<bool>>(before);
  const PickRect in = frame.inner();
  Ref<TableBrowser> b = makeRef<TableBrowser>(rt_, in.top, in.left, in.bottom, in.right);
  auto index = std::make_shared<int>(l.start);
  const int count = static_cast<int>(labels_.size());
  b->setSource(widgets::BrowseSource::overIndex(index, [count] { return count; }));
  const std::vector<std::string>* labels = &labels_;
  PickSession::dressList(
      *b, l.width,
      [labels, marks, index] {
        // Index 0 is treated as 1, so the first label's row is shown when there is no current row.
        const auto i = static_cast<size_t>(std::max(*index, 1) - 1);
        return std::string(1, (*marks)[i] ? kMark : ' ') + " " + (*labels)[i];
      },
      colours, opts_, opts_.style);

  // Every change reaches the caller's flags at once, so that the after-key
  // expression sees the marks as they stand.
  auto toggle = [this, marks, index](TableBrowser&, const KeyEvent&) {
    // The mark is flipped only when a row is current. The marks are stored in either case, and the
    // handler returns 0 so the list stays open.
    if (*index > 0) (*marks)[static_cast<size_t>(*index - 1)] = !(*marks)[static_cast<size_t>(*index - 1)];
    store(*marks);
    return 0;
  };
  auto setAll = [this, marks](bool on) {
    return [this, marks, on](TableBrowser&, const KeyEvent&) {
      // setAll builds one handler per value: F5 gets the one that clears every mark, F6 the one
      // that sets them all.
      marks->assign(marks->size(), on);
      store(*marks);
      return 0;
    };
  };
  bool confirmed = false;
  b->setKey(key::kEnter, toggle);
  b->setKey(key::kSpace, toggle);
  // A double click toggles only when it lands on a row. Elsewhere it returns 0 and nothing
  // changes.
  b->setKey(key::kLeftDouble, [toggle](TableBrowser& br, const KeyEvent& ev) {
    return br.moveToCell(ev.row, ev.col) ? toggle(br, ev) : 0;
  });
  // F10 is the only key that sets `confirmed`, and its -1 ends the loop.
  b->setKey(key::kF10, [&confirmed](TableBrowser&, const KeyEvent&) {
    confirmed = true;
    return -1;
  });
  // A right click ends the loop unconfirmed.
  b->setKey(key::kRightDown, [](TableBrowser&, const KeyEvent&) { return -1; });
  b->setKey(key::kF5, setAll(false));
  b->setKey(key::kF6, setAll(true));
  PickSession::bindLeftClick(rt_, *b, frame);
  PickSession::bindKeys(rt_, *b, opts_);

  frame.open(colours.front());
  frame.drawTees(l.headLines, l.footLines, colours.front());
  frame.drawButtons();
  // The event that ended the loop is not examined, so a listed key of the caller that ends it does
  // not confirm.
  PickSession::loop(rt_, *b, opts_.afterKey);
  // Unconfirmed, the flags get back the values read before the loop. For example, flags {false,
  // true}, row 1 toggled, then Esc: during the run they read {true, true}, and afterwards {false,
  // true} again.
  store(confirmed ? *marks : before);
  return confirmed;
}

}  // namespace kob::forms
