// The pick lists by name, for forms, menus and key lists:
//   ZOOMARRAY(items, top, left, rows, header, footer, key function, keys,
//             after-key, frame style, colours, colour function) -> index
//   FLAGARRAY({labels, flags}, top, left, rows, header, footer, key function,
//             keys, after-key, frame style, colours) -> confirmed
//   ZOOM(top, left, rows, table, order, line, start, header, footer, filter,
//        key function, keys, after-key, frame style, colours, colour function)
//   ZOOMRANGE(top, left, rows, table, order, line, start, end, header, ...)
//   ZOOMWHILE(top, left, rows, table, order, line, start, prefix, header, ...)
//        -> a row was chosen (the table stays on it)
//   BRWLOOP(browser, after-key, bar row, bar left, bar right, key text)
//   VRL_TBMOUSE(browser, bar row, bar left, bar right)
//        -> the loop and the left-click handler of the lists, for browsers
//           that modules build themselves
// items: an array of texts or a text separated by "§"; top, left and rows
// missing (nil) let the list place itself, a negative left centres it;
// colours: an array of attribute numbers or a text of attribute bytes.
#pragma once

#include "platform/lang/runtime.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob::forms {

// The options of a list from the arguments after the items (the first at
// `first`); `withColourFunction` for the lists that take one.
PickOptions pickOptionsFrom(const Args& a, int first, bool withColourFunction);

void registerPickListFunctions(Runtime& rt);

}  // namespace kob::forms
