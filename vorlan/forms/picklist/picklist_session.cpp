// PickSession: the shared set-up, bindings and key loop of the pick lists.
#include "vorlan/forms/picklist/picklist_session.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/core/text.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/engine/form_keys.h"

namespace kob::forms {

// The saved cursor shape, hot keys and click map are taken in the initialiser list, so they are
// captured before the body below hides the cursor, clears the hot keys and installs the bar's
// click map.
PickSession::PickSession(Runtime& rt, const KeyBar& bar)
    : rt_(rt),
      cursor_(rt.service<Console>().screen().cursorShape()),
      hotKeys_(rt.service<Console>().hotKeys().saveAll()),
      clickMap_(rt.service<KeyClickMap>()) {
  Console& con = rt.service<Console>();
  con.screen().setCursorShape(CursorShape::kHidden);
  con.hotKeys().clear();
  rt.service<KeyClickMap>().set(bar.clickMap());
}

// The saved hot key set is moved back into the console, so it is used up by this one restore; the
// cursor shape goes back last.
PickSession::~PickSession() {
  Console& con = rt_.service<Console>();
  con.hotKeys().restore(std::move(hotKeys_));
  con.screen().setCursorShape(cursor_);
}

// std::lround rounds half away from zero, so 2.5 gives 3 and -1.0 gives -1, which ends the loop;
// nil, text or any other non-number gives 0 and the loop goes on.
int PickSession::loopResult(const Value& v) {
  return v.isNumber() ? static_cast<int>(std::lround(v.asNumber())) : 0;
}

namespace {

// A block is called with no arguments and a non-empty text is compiled and evaluated; anything
// else yields nil, which loopResult turns into 0.
Value evaluateAction(Runtime& rt, const Value& action) {
  if (BlockData* b = action.asBlock()) return b->call(rt, {});
  if (action.isText() && !action.asText().empty()) return evaluate(rt, action.asText());
  return Value();
}

}  // namespace

void PickSession::dressList(widgets::TableBrowser& b, int width, std::function<std::string()> text,
                            const std::vector<uint8_t>& colours, const PickOptions& opts, int style) {
  widgets::BrowseColumn col;
  col.width = width;
  col.keyText = opts.keyLabels;
  // The lambda owns the caller's text function and pads each row's text to the column width with
  // padRight.
  col.value = [text = std::move(text), width] { return Value::text(padRight(text(), static_cast<size_t>(width))); };
  b.addColumn(std::move(col));
  b.setColors(colours);
  b.setHeader(opts.header);
  b.setFooter(opts.footer);
  // Both separators use the same top piece of the frame style, so they match the frame's top edge.
  const char32_t line = glyph::frameStyle(style)[glyph::FramePieces::kTop];
  b.setHeadSep(line);
  b.setFootSep(line);
}

void PickSession::bindKeys(Runtime& rt, widgets::TableBrowser& b, const PickOptions& opts) {
  const KeyList keys = KeyList::resolve(rt, opts.keys);
  Runtime* r = &rt;
  for (const KeyEntry& e : keys.entries()) {
    // Entries whose code resolves to 0 get no binding.
    if (e.code == 0) continue;
    // Each closure gets its own copies of the function name and action text, because the key list
    // is gone once bindKeys returns.
    std::string fn = opts.keyFunction;
    std::string action = e.action;
    b.setKey(e.code, [r, fn, action](widgets::TableBrowser& br, const KeyEvent& ev) {
      if (fn.empty()) return loopResult(evaluateAction(*r, Value::text(action)));
      // The browser and the key code are passed to the key function; when no function of that name
      // is registered the result is empty and the loop goes on with 0.
      std::optional<Value> result =
          callIfRegistered(*r, fn, {Value::object(Ref<Object>(&br)), Value::integer(ev.code)});
      return result ? loopResult(*result) : 0;
    });
  }
}

void PickSession::bindLeftClick(Runtime& rt, widgets::TableBrowser& b, const PickFrame& frame) {
  Runtime* r = &rt;
  const PickFrame* f = &frame;
  b.setKey(key::kLeftDown, [r, f](widgets::TableBrowser& br, const KeyEvent& ev) {
    // A nonzero key from the frame (its "?" or "X" button or the bar) is queued for the loop to
    // read next; 0 means the click was elsewhere.
    if (const int k = f->clickKey(ev.row, ev.col)) {
      r->service<Console>().queue().push(k);
      return 0;
    }
    br.moveToCell(ev.row, ev.col);
    return 0;
  });
}

int PickSession::mouse(Runtime& rt, widgets::TableBrowser& b, const KeyEvent& ev, int barRow, int barLeft,
                       int barRight) {
  KeyQueue& q = rt.service<Console>().queue();
  // The bar test is inclusive at both ends, and the click map is indexed from the bar's start:
  // with barLeft 10, a click at column 14 looks up offset 4.
  if (ev.row == barRow && ev.col >= barLeft && ev.col <= barRight) {
    if (const int k = KeyBar::whatKey(rt.service<KeyClickMap>().map(), ev.col - barLeft)) {
      q.push(k);
      return 0;
    }
  }
  // With the browser's right column at 40, the frame's right edge is 41, so "X" at column 40
  // queues Esc and "?" at column 38 queues F1, both on the row above the browser.
  const int frameRight = std::as_const(b).right() + 1;
  if (ev.row == b.top() - 1 && ev.col == frameRight - 1) q.push(key::kEsc);
  if (ev.row == b.top() - 1 && ev.col == frameRight - 3) q.push(key::kF1);
  // The browser is still moved to the cell even after Esc or F1 has been queued, since neither
  // test returns.
  b.moveToCell(ev.row, ev.col);
  return 0;
}

KeyEvent PickSession::loop(Runtime& rt, widgets::TableBrowser& b, const Value& afterKey) {
  // Without an after-key value the plain loop runs; otherwise the value is evaluated after each
  // event and its result is dropped.
  if (afterKey.isNil()) return b.run();
  return b.run([&rt, &afterKey] { evaluateAction(rt, afterKey); });
}

}  // namespace kob::forms
