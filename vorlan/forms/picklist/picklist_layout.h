// PickLayout: where a list over an array stands on the screen. From the
// widest item, the item count, the caller's options (top, left, rows, header,
// footer, frame style, the field it was opened from) and the key bar it
// computes the box rectangle, the data rows and the first item shown:
//
//  - width is the widest item, header or footer line and at least the bar;
//    rows the item count unless fewer are asked for; a header and a footer
//    add their lines and a separator row each;
//  - opened from a field (an anchor), the list goes below the field (or ends
//    on the last row when fewer than four rows remain), starts at its column
//    and on the first item beginning with the field's text, case ignored;
//  - otherwise it is centred; a list that does not fit above the last row
//    (its shadow included) is shortened, one that passes the last column is
//    moved left.
#pragma once

#include <string>
#include <vector>

#include "vorlan/forms/picklist/picklist_frame.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob::forms {

struct PickLayout {
  PickRect rect;       // the box (the browser rectangle with the frame on it)
  int width = 0;       // the rows' width
  int dataRows = 0;    // rows of items shown at once
  int headLines = 0;   // header lines (0: no header)
  int footLines = 0;   // footer lines (0: no footer)
  int start = 1;       // the item first current
  std::string bar;     // the key bar's key list

  // The items are measured with `extraWidth` added (the mark column of the
  // multiple choice). The bar is `barBase`, the scroll keys when there are
  // more items than rows, then `keys` (the caller's, resolved) or, when
  // empty, `defaultKeys`.
  struct Bar {
    std::string base;
    std::string keys;
    std::string defaultKeys;
  };
  static PickLayout compute(int maxRow, int maxCol, const std::vector<std::string>& items, int extraWidth,
                            const PickOptions& opts, const Bar& bar);
  // The key bar text for `count` items in `dataRows` rows.
  static std::string barText(const std::string& base, int count, int dataRows, const std::string& keys,
                             const std::string& defaultKeys);
  // The lines of a header or footer ("|"-separated); none for "".
  static std::vector<std::string> lines(const std::string& text);
  // The first item that begins with `text` without its surrounding blanks,
  // case ignored; 1 when none does.
  static int startIndex(const std::vector<std::string>& items, std::string_view text);
};

}  // namespace kob::forms
