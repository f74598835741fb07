// KeyBar: bar text, click map, hit test and drawing.
#include "vorlan/forms/keys/keybar.h"

#include <algorithm>

#include "platform/console/glyphs.h"
#include "vorlan/forms/keys/keylabel.h"

namespace kob::forms {

namespace {

void putMapEntry(std::string& map, size_t start, size_t end, int code) {
  // The code goes through int16_t so that a negative code keeps its two's-complement bits: -9
  // becomes 0xFFF7, stored as low byte F7 then high byte FF. whatKey undoes this.
  auto c = static_cast<uint16_t>(static_cast<int16_t>(code));
  map.push_back(static_cast<char>(start));
  map.push_back(static_cast<char>(end));
  map.push_back(static_cast<char>(c & 0xFF));
  map.push_back(static_cast<char>(c >> 8));
}

}  // namespace

KeyBar KeyBar::build(const KeyList& keys) {
  KeyBar bar;
  for (const KeyEntry& e : keys.entries()) {
    // Each label starts where the text ends so far. A separator follows every entry, even one
    // skipped below, and the last separator is dropped after the loop. Labels "F2" and "F10" give
    // map spans 0–1 and 3–5.
    size_t start = bar.text_.size();
    std::string label = keyLabel(e.code);
    bar.text_ += label;
    bar.text_ += keyglyph::kBar;
    // A key without a label shows nothing and is not clickable.
    if (e.code == 0 || label.empty()) continue;
    size_t end = start + label.size() - 1;
    // start is never above end, so checking end alone keeps both offsets within one byte.
    if (end <= 255) putMapEntry(bar.map_, start, end, e.code);
  }
  if (!bar.text_.empty()) bar.text_.pop_back();
  return bar;
}

int KeyBar::whatKey(std::string_view map, int offset) {
  for (size_t i = 0; i + 4 <= map.size(); i += 4) {
    int start = static_cast<unsigned char>(map[i]);
    int end = static_cast<unsigned char>(map[i + 1]);
    // Entries are in offset order, so the first one ending at or past offset decides. With spans
    // 0–1 and 3–5, offset 2 skips the first and falls before 3, giving 0.
    if (end < offset) continue;
    if (offset < start) return 0;
    auto raw = static_cast<uint16_t>(static_cast<unsigned char>(map[i + 2]) |
                                     (static_cast<unsigned char>(map[i + 3]) << 8));
    return static_cast<int16_t>(raw);
  }
  return 0;
}

int KeyBar::rightAligned(int left, int cols, int length) { return std::max(left + cols - length, left); }

void KeyBar::draw(Screen& screen, int row, int col, uint8_t attr, int maxWidth) const {
  std::u32string glyphs = glyph::fromKeyText(text_);
  if (maxWidth >= 0 && glyphs.size() > static_cast<size_t>(maxWidth)) glyphs.resize(static_cast<size_t>(maxWidth));
  screen.writeGlyphs(row, col, glyphs, attr);
}

int KeyBar::clicked(const KeyEvent& ev, int row, int col, std::string_view map) {
  if (ev.code != key::kLeftDown && ev.code != key::kLeftDouble) return 0;
  if (ev.row != row) return 0;
  return whatKey(map, ev.col - col);
}

}  // namespace kob::forms
