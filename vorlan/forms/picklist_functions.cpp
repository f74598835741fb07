// The pick lists registered by name.
#include "vorlan/forms/picklist_functions.h"

#include <cmath>

#include "vorlan/forms/picklist_array.h"
#include "vorlan/forms/picklist_flags.h"

namespace kob::forms {

namespace {

std::optional<int> intArg(const Args& a, int i) {
  // A non-number leaves the option unset; a number is floored, so 3.7 gives 3 and -1.5 gives -2.
  if (!a[i].isNumber()) return std::nullopt;
  return static_cast<int>(std::floor(a[i].asNumber()));
}

std::string textArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

std::vector<uint8_t> coloursArg(const Value& v) {
  std::vector<uint8_t> out;
  if (const ArrayData* arr = v.asArray()) {
    // Array entries keep only their low byte, so 300 becomes 44; text is taken byte by byte.
    for (const Value& c : arr->items) out.push_back(static_cast<uint8_t>(static_cast<int>(c.asNumber()) & 0xFF));
  } else if (v.isText()) {
    for (char c : v.asText()) out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

Value fnZoomArray(Runtime& rt, Args& a) {
  // The options start at the second argument; this list also takes a colour function, and it opens
  // below the active field when there is one.
  PickOptions opts = pickOptionsFrom(a, 1, true);
  opts.anchor = activeAnchor(rt);
  return Value::integer(ArrayPickList(rt, ArrayPickList::itemsOf(a[0]), std::move(opts)).run());
}

Value fnFlagArray(Runtime& rt, Args& a) {
  const ArrayData* pair = a[0].asArray();
  // The first argument must be an array holding at least the items and, second, an array; anything
  // else returns false without showing a list.
  if (!pair || pair->items.size() < 2 || !pair->items[1].isArray()) return Value::logical(false);
  PickOptions opts = pickOptionsFrom(a, 1, false);
  FlagPickList list(rt, ArrayPickList::itemsOf(pair->items[0]), pair->items[1], std::move(opts));
  return Value::logical(list.run());
}

}  // namespace

// Reads eleven consecutive arguments from `first`: top, left, rows, header, footer, key function,
// keys, after-key, style, colours and, when asked for, the colour function.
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
  // A style that is not a number falls back to 1.
  o.style = intArg(a, first + 8).value_or(1);
  o.colours = coloursArg(a[first + 9]);
  if (withColourFunction) o.colourFunction = a[first + 10];
  return o;
}

void registerPickListFunctions(Runtime& rt) {
  rt.functions().add("ZOOMARRAY", fnZoomArray);
  rt.functions().add("FLAGARRAY", fnFlagArray);
}

}  // namespace kob::forms
