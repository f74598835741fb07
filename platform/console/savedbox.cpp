// The text form of a saved screen rectangle.
#include "platform/console/savedbox.h"

namespace kob {

std::string SavedBox::encode() const {
  std::string out;
  out.reserve(4 + cells.size() * 4);
  // Only the low byte of each corner is kept, so decode reads every corner back as 0..255.
  for (int v : {top, left, bottom, right}) out.push_back(static_cast<char>(v & 0xFF));
  for (const Cell& c : cells) {
    // Three little-endian bytes cover up to 0xFFFFFF, enough for any code point; for example
    // U+2500 becomes 0x00, 0x25, 0x00.
    uint32_t g = static_cast<uint32_t>(c.glyph);
    out.push_back(static_cast<char>(g & 0xFF));
    out.push_back(static_cast<char>((g >> 8) & 0xFF));
    out.push_back(static_cast<char>((g >> 16) & 0xFF));
    out.push_back(static_cast<char>(c.attr));
  }
  return out;
}

std::optional<SavedBox> SavedBox::decode(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  SavedBox box;
  box.top = byte(0);
  box.left = byte(1);
  box.bottom = byte(2);
  box.right = byte(3);
  // The cell count comes from the corners alone. For example, top 2, left 3, bottom 4 and right 7
  // give 3 x 5 = 15 cells, so the text must be exactly 4 + 60 = 64 bytes. When bottom < top,
  // rows() is 0, so only a 4-byte text passes.
  size_t count = static_cast<size_t>(box.rows()) * static_cast<size_t>(box.cols());
  if (text.size() != 4 + count * 4) return std::nullopt;
  box.cells.resize(count);
  for (size_t i = 0; i < count; ++i) {
    size_t p = 4 + i * 4;
    uint32_t g = byte(p) | (uint32_t{byte(p + 1)} << 8) | (uint32_t{byte(p + 2)} << 16);
    // A value past the Unicode range fails the whole decode, not just that cell.
    if (g > 0x10FFFF) return std::nullopt;
    box.cells[i] = Cell{static_cast<char32_t>(g), byte(p + 3)};
  }
  return box;
}

}  // namespace kob
