// The pick lists registered by name.
#include "vorlan/forms/picklist/picklist_functions.h"

#include <cmath>

#include "platform/console/console.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_flags.h"
#include "vorlan/forms/picklist/picklist_session.h"
#include "vorlan/forms/picklist/picklist_table.h"
#include "vorlan/forms/forms_names.h"

namespace kob::forms {

namespace {

std::optional<int> intArg(const Args& a, int i) {
  if (!a[i].isNumber()) return std::nullopt;
  // Numbers are floored, so 3.7 gives 3 and -0.5 gives -1. Any other value, nil included, gives no
  // value, and the layout decides.
  return static_cast<int>(std::floor(a[i].asNumber()));
}

// Arguments that are not text count as empty.
std::string textArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

std::vector<uint8_t> coloursArg(const Value& v) {
  std::vector<uint8_t> out;
  if (const ArrayData* arr = v.asArray()) {
    // Numbers keep only their low byte, so 0x11F gives 0x1F. A text gives one attribute per byte,
    // and any other value gives none, which lets pickColours use the slots.
    for (const Value& c : arr->items) out.push_back(static_cast<uint8_t>(static_cast<int>(c.asNumber()) & 0xFF));
  } else if (v.isText()) {
    for (char c : v.asText()) out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

Value fnZoomArray(Runtime& rt, Args& a) {
  PickOptions opts = pickOptionsFrom(a, 1, true);
  // The options start at argument 1, right after the items.
  opts.anchor = activeAnchor(rt);
  return Value::integer(ArrayPickList(rt, ArrayPickList::itemsOf(a[0]), std::move(opts)).run());
}

Value fnFlagArray(Runtime& rt, Args& a) {
  const ArrayData* pair = a[0].asArray();
  // The first argument must be an array whose second item is an array of flags; otherwise false is
  // returned without drawing anything.
  if (!pair || pair->items.size() < 2 || !pair->items[1].isArray()) return Value::logical(false);
  PickOptions opts = pickOptionsFrom(a, 1, false);
  FlagPickList list(rt, ArrayPickList::itemsOf(pair->items[0]), pair->items[1], std::move(opts));
  return Value::logical(list.run());
}

// ZOOM and its two forms: top, left, rows, table, order, line, start, then
// `bounds` key arguments (none, the end key, or the prefix), then header,
// footer, filter, key function, keys, after-key, frame style, colours,
// colour function.
Value zoomTable(Runtime& rt, Args& a, int bounds, bool prefix) {
  TablePickSpec desc;
  desc.table = a[3];
  desc.order = a[4];
  desc.line = a[5];
  desc.start = a[6];
  // ZOOMWHILE's prefix (argument 7) bounds both ends. ZOOMRANGE takes the start key as the top
  // bound and argument 7 as the bottom one.
  if (bounds && prefix) desc.scopeTop = desc.scopeBottom = a[7];
  if (bounds && !prefix) {
    desc.scopeTop = a[6];
    desc.scopeBottom = a[7];
  }
  // The arguments after the bounds shift by their number: the header is argument 7 for ZOOM and 8
  // for ZOOMRANGE and ZOOMWHILE.
  const int h = 7 + bounds;
  PickOptions o;
  o.top = intArg(a, 0);
  o.left = intArg(a, 1);
  o.rows = intArg(a, 2);
  o.header = textArg(a, h);
  o.footer = textArg(a, h + 1);
  desc.filter = textArg(a, h + 2);
  o.keyFunction = textArg(a, h + 3);
  o.keys = textArg(a, h + 4);
  o.afterKey = a[h + 5];
  // A missing frame style gives style 1, a framed list.
  o.style = intArg(a, h + 6).value_or(1);
  o.colours = coloursArg(a[h + 7]);
  o.colourFunction = a[h + 8];
  return Value::logical(TablePickList(rt, std::move(desc), std::move(o)).run());
}

widgets::TableBrowser* browserArg(const Value& v) {
  // A value that is not an object, or an object that is not a TableBrowser, gives null, and the
  // callers then return 0.
  Object* o = v.isObject() ? v.asObject() : nullptr;
  return dynamic_cast<widgets::TableBrowser*>(o);
}

// BRWLOOP(browser, after-key, bar row, bar left, bar right, key text): the
// list loop on a caller's browser, left clicks going to VRL_TBMOUSE; returns
// the code of the event that ended it.
Value fnBrwLoop(Runtime& rt, Args& a) {
  widgets::TableBrowser* b = browserArg(a[0]);
  if (!b) return Value::integer(0);
  // A missing bar row and bar right become -1 and a missing bar left becomes 0; these go to
  // PickSession::mouse as they are.
  const int row = intArg(a, 2).value_or(-1), left = intArg(a, 3).value_or(0), right = intArg(a, 4).value_or(-1);
  Runtime* r = &rt;
  // The left-click handler stays installed on the caller's browser after BRWLOOP returns.
  b->setKey(key::kLeftDown, [r, row, left, right](widgets::TableBrowser& br, const KeyEvent& ev) {
    return PickSession::mouse(*r, br, ev, row, left, right);
  });
  // Only the code of the event that ended the loop is returned.
  return Value::integer(PickSession::loop(rt, *b, a[1]).code);
}

// VRL_TBMOUSE(browser, bar row, bar left, bar right) on the last event.
Value fnTbMouse(Runtime& rt, Args& a) {
  widgets::TableBrowser* b = browserArg(a[0]);
  if (!b) return Value::integer(0);
  // The click comes from the console's last event, not from an argument.
  const KeyEvent ev = rt.service<Console>().lastEvent();
  return Value::integer(PickSession::mouse(rt, *b, ev, intArg(a, 1).value_or(-1), intArg(a, 2).value_or(0),
                                           intArg(a, 3).value_or(-1)));
}

// ZOOM has no bound argument. ZOOMRANGE and ZOOMWHILE have one, read as an end key and as a prefix
// respectively.
Value fnZoom(Runtime& rt, Args& a) { return zoomTable(rt, a, 0, false); }
Value fnZoomRange(Runtime& rt, Args& a) { return zoomTable(rt, a, 1, false); }
Value fnZoomWhile(Runtime& rt, Args& a) { return zoomTable(rt, a, 1, true); }

}  // namespace

// Reads ten arguments from `first`, eleven with the colour function; ZOOMARRAY and FLAGARRAY both
// pass 1. A missing style gives 1.
PickOptions pickOptionsFrom(const Args& a, int first, bool withColourFunction) {
  PickOptions o;
  o.top = intArg(a, first);
  o.left = intArg(a, first + 1);
  o.rows = intArg(a, first + 2);
  o.header = textArg(a, first + 3);
  o.footer = textArg(a, first + 4);
  o.keyFunction = textArg(a, first + 5);
  o.keys = textArg(a, first + 6);
  o.afterKey = a[first + 7];
  o.style = intArg(a, first + 8).value_or(1);
  o.colours = coloursArg(a[first + 9]);
  if (withColourFunction) o.colourFunction = a[first + 10];
  return o;
}

void registerPickListFunctions(Runtime& rt) {
  rt.functions().add(names::kZoomArray, fnZoomArray);
  rt.functions().add("FLAGARRAY", fnFlagArray);
  rt.functions().add("BRWLOOP", fnBrwLoop);
  rt.functions().add("VRL_TBMOUSE", fnTbMouse);
  rt.functions().add("ZOOM", fnZoom);
  rt.functions().add("ZOOMRANGE", fnZoomRange);
  rt.functions().add("ZOOMWHILE", fnZoomWhile);
}

}  // namespace kob::forms
