// PickLayout: the geometry of the lists over arrays.
#include "vorlan/forms/picklist/picklist_layout.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/keys/keybar.h"

namespace kob::forms {

namespace {

// Widths are byte counts of the texts.
int widest(const std::vector<std::string>& v) {
  size_t w = 0;
  for (const std::string& s : v) w = std::max(w, s.size());
  return static_cast<int>(w);
}


}  // namespace

// Header and footer split into lines at "|". An empty text has no lines, and "A||B" has three with
// an empty middle one.
std::vector<std::string> PickLayout::lines(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    out.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

std::string PickLayout::barText(const std::string& base, int count, int dataRows, const std::string& keys,
                                const std::string& defaultKeys) {
  std::string s = base;
  // When the items do not all fit in the data rows, the scroll keys go between the base and the
  // keys; otherwise only a separator does. The caller's keys replace the default keys rather than
  // being added to them.
  if (count > dataRows) s += "\xA7" "18\xA7" "3\xA7" "31\xA7" "30\xA7";
  else s += "\xA7";
  return s + (keys.empty() ? defaultKeys : keys);
}

int PickLayout::startIndex(const std::vector<std::string>& items, std::string_view text) {
  // The field's text, trimmed and uppercased, is matched as a prefix of each uppercased item. The
  // first match gives the 1-based start, while no match or an empty text gives 1; " mp02" over
  // {"MP01 ...", "MP02 ..."} gives 2.
  const std::string want = upperAscii(trimmedView(text));
  if (want.empty()) return 1;
  for (size_t i = 0; i < items.size(); ++i)
    if (upperAscii(items[i]).starts_with(want)) return static_cast<int>(i) + 1;
  return 1;
}

PickLayout PickLayout::compute(int maxRow, int maxCol, const std::vector<std::string>& items, int extraWidth,
                               const PickOptions& opts, const Bar& barSpec) {
  PickLayout l;
  const bool framed = opts.style != 0;
  const int edge = framed ? 1 : 0;  // the border's width on each side
  const int count = static_cast<int>(items.size());
  const std::vector<std::string> head = lines(opts.header);
  const std::vector<std::string> foot = lines(opts.footer);
  l.headLines = static_cast<int>(head.size());
  l.footLines = static_cast<int>(foot.size());
  // A header or footer takes its lines plus a separator row, so 2 header lines and no footer make
  // 3.
  const int extra = (l.headLines ? l.headLines + 1 : 0) + (l.footLines ? l.footLines + 1 : 0);

  // The rows option only shrinks the list. 0, a negative number or a count not below the item
  // count shows every item.
  l.dataRows = (opts.rows && *opts.rows > 0 && *opts.rows < count) ? *opts.rows : count;
  std::optional<int> top = opts.top;
  std::optional<int> left = (opts.left && *opts.left >= 0) ? opts.left : std::nullopt;
  int total = l.dataRows + extra;
  if (opts.anchor) {
    l.start = startIndex(items, opts.anchor->text);
    if (!top) {
      // Anchored, the list opens below the field: one row below it, or as many rows as the header
      // has lines. When fewer than 4 rows remain under that top, it moves up so the box ends at
      // the screen's bottom.
      top = opts.anchor->row + (l.headLines ? l.headLines : 1);
      if (maxRow - *top < 4) top = framed ? maxRow - total - 2 : maxRow - total + 1;
    }
    if (!left) left = opts.anchor->col;
  }
  // Unanchored and without a top, the box is centred: maxRow 24 and total 10 give top 7.
  if (!top) top = (maxRow - total) / 2;
  l.rect.top = std::clamp(*top, 0, maxRow);
  const int room = maxRow - l.rect.top - (framed ? 2 : 0);  // rows that fit, the shadow kept on screen
  // When the rows do not fit, the total is cut to the room, keeping at least one data row, and the
  // top moves up only when even that does not fit. Framed, maxRow 24, top 20, 10 items, no header:
  // room 2, so two data rows.
  if (total > room + (framed ? 0 : 1)) {
    total = std::max(room + (framed ? 0 : 1), extra + 1);
    l.dataRows = total - extra;
    l.rect.top = std::max(0, std::min(l.rect.top, maxRow - total - (framed ? 2 : 0) + (framed ? 0 : 1)));
  }

  l.bar = barText(barSpec.base, count, l.dataRows, barSpec.keys, barSpec.defaultKeys);
  const int barLength = KeyBar::build(KeyList::parse(l.bar)).length();
  l.width = std::max({widest(items) + extraWidth, widest(head), widest(foot), barLength});
  // The widest of the items plus extraWidth, the header and footer lines and the bar, clamped to
  // the screen width less the borders.
  l.width = std::clamp(l.width, 1, maxCol + 1 - 2 * edge);
  if (!left) left = (maxCol - l.width) / 2;
  // Left is kept where the right edge stays at or before maxCol.
  l.rect.left = std::max(0, std::min(*left, maxCol - l.width - (framed ? 1 : -1)));
  // Framed, the rectangle includes the border: width 20 at left 5 gives right 26; unframed, it
  // gives right 24.
  l.rect.right = l.rect.left + l.width + (framed ? 1 : -1);
  l.rect.bottom = l.rect.top + total + (framed ? 1 : -1);
  return l;
}

}  // namespace kob::forms
