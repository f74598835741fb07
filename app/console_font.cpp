// Reading PC Screen Font files.
#include "app/console_font.h"

#include <zlib.h>

#include <array>

namespace kob::app {
namespace {

// Little-endian 32-bit value at `at`; the caller has checked that four bytes are there.
uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// Decodes one UTF-8 code point at `i`, advancing it; nothing when malformed.
std::optional<char32_t> utf8At(std::string_view s, size_t& i) {
  auto c = static_cast<uint8_t>(s[i++]);
  // The lead byte gives the number of continuation bytes, and 0x3F >> extra keeps its payload
  // bits: 0xC3 gives 3, then 0xA9 adds 0x29, so (3 << 6) | 0x29 = 0xE9.
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return std::nullopt;
  char32_t cp = extra == 0 ? c : static_cast<char32_t>(c & (0x3F >> extra));
  for (int k = 0; k < extra; ++k) {
    // A sequence cut off by the end of the text gives nothing.
    if (i >= s.size()) return std::nullopt;
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::optional<ConsoleFont> ConsoleFont::parse(std::string_view b) {
  ConsoleFont f;
  size_t glyphStart = 0;
  bool table = false;
  bool utf8 = false;
  // PSF1: bytes 0x36 0x04, a mode byte and the height. Width is always 8, so each glyph is one
  // byte per row; mode bit 0 gives 512 glyphs, bits 1 and 2 a Unicode table.
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0x36 && static_cast<uint8_t>(b[1]) == 0x04) {
    auto mode = static_cast<uint8_t>(b[2]);
    f.height_ = static_cast<uint8_t>(b[3]);
    f.width_ = 8;
    f.glyphCount_ = (mode & 1) ? 512 : 256;
    f.bytesPerGlyph_ = f.height_;
    glyphStart = 4;
    table = (mode & 6) != 0;
  } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572u) {
    uint32_t header = le32(b, 8);
    f.glyphCount_ = static_cast<int>(le32(b, 16));
    f.bytesPerGlyph_ = static_cast<int>(le32(b, 20));
    f.height_ = static_cast<int>(le32(b, 24));
    f.width_ = static_cast<int>(le32(b, 28));
    glyphStart = header;
    table = (le32(b, 12) & 1) != 0;
    utf8 = true;
  } else {
    return std::nullopt;
  }
  // Each glyph must hold whole-byte rows: width 9 and height 16 need 2 bytes per row, 32 per
  // glyph, so a smaller bytesPerGlyph is rejected.
  if (f.width_ <= 0 || f.height_ <= 0 || f.width_ > 64 || f.height_ > 64 || f.glyphCount_ <= 0 ||
      f.glyphCount_ > 65536 || f.bytesPerGlyph_ < ((f.width_ + 7) / 8) * f.height_)
    return std::nullopt;
  size_t glyphBytes = static_cast<size_t>(f.glyphCount_) * static_cast<size_t>(f.bytesPerGlyph_);
  // glyphStart is checked first so the subtraction cannot wrap.
  if (glyphStart > b.size() || b.size() - glyphStart < glyphBytes) return std::nullopt;
  f.glyphs_.assign(b.begin() + static_cast<std::ptrdiff_t>(glyphStart),
                   b.begin() + static_cast<std::ptrdiff_t>(glyphStart + glyphBytes));
  // The Unicode table follows the bitmaps, and a table that cannot be read rejects the whole font.
  if (table && !f.readUnicodeTable(b.substr(glyphStart + glyphBytes), utf8)) return std::nullopt;
  return f;
}

// Entries come in glyph order, each ended by 0xFF (UTF-8) or 0xFFFF (two-byte little-endian).
// After a sequence marker the rest of an entry is skipped. emplace keeps the first glyph for a
// repeated code point, and a short table leaves later glyphs unmapped.
bool ConsoleFont::readUnicodeTable(std::string_view t, bool utf8) {
  hasTable_ = true;
  size_t i = 0;
  for (int glyph = 0; glyph < glyphCount_ && i < t.size(); ++glyph) {
    bool inSequence = false;
    while (i < t.size()) {
      if (utf8) {
        auto c = static_cast<uint8_t>(t[i]);
        if (c == 0xFF) { ++i; break; }
        if (c == 0xFE) { ++i; inSequence = true; continue; }
        // A malformed code point is skipped; utf8At has already moved past its bytes.
        auto cp = utf8At(t, i);
        if (cp && !inSequence) map_.emplace(*cp, glyph);
      } else {
        // A lone trailing byte makes the table, and so the font, fail.
        if (i + 1 >= t.size()) return false;
        char32_t u = static_cast<uint8_t>(t[i]) | static_cast<uint8_t>(t[i + 1]) << 8;
        i += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) { inSequence = true; continue; }
        if (!inSequence) map_.emplace(u, glyph);
      }
    }
  }
  return true;
}

std::optional<ConsoleFont> ConsoleFont::load(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");  // also reads files that are not compressed
  if (!in) return std::nullopt;
  std::string bytes;
  std::array<char, 16384> buf;
  constexpr size_t kMaxFont = 4u << 20;
  int n;
  // The size limit is tested before each append, so reading can pass 4 MiB by at most one buffer;
  // a negative gzread stops the loop as an error.
  while ((n = gzread(in, buf.data(), static_cast<unsigned>(buf.size()))) > 0 && bytes.size() < kMaxFont)
    bytes.append(buf.data(), static_cast<size_t>(n));
  gzclose(in);
  // Only a read error fails here; a file stopped at the limit is parsed from the bytes read.
  if (n < 0) return std::nullopt;
  return parse(bytes);
}

std::optional<ConsoleFont> ConsoleFont::loadDefault() {
  // The fonts are tried in order, and the first that loads and parses is used.
  static constexpr std::array<const char*, 4> kFonts = {
      "/usr/share/consolefonts/Uni2-VGA16.psf.gz", "/usr/share/consolefonts/Lat15-VGA16.psf.gz",
      "/usr/share/consolefonts/Uni2-Fixed16.psf.gz", "/usr/share/consolefonts/Lat15-Fixed16.psf.gz"};
  for (const char* path : kFonts)
    if (auto f = load(path)) return f;
  return std::nullopt;
}

std::optional<int> ConsoleFont::glyphFor(char32_t cp) const {
  if (hasTable_) {
    auto it = map_.find(cp);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }
  // Without a table the code point is the glyph index: 'A' (65) is glyph 65 of a 256-glyph font,
  // and 300 has no glyph.
  if (cp < static_cast<char32_t>(glyphCount_)) return static_cast<int>(cp);
  return std::nullopt;
}

// Indices or coordinates out of range give false.
bool ConsoleFont::pixel(int index, int x, int y) const {
  if (index < 0 || index >= glyphCount_ || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  size_t rowBytes = static_cast<size_t>((width_ + 7) / 8);
  // Rows are padded to whole bytes with the leftmost pixel in the top bit: in an 8x16 font of 16
  // bytes per glyph, glyph 2 at x 3, y 5 is byte 2*16+5 = 37, bit 7-3 = 4.
  size_t at = static_cast<size_t>(index) * static_cast<size_t>(bytesPerGlyph_) + static_cast<size_t>(y) * rowBytes +
              static_cast<size_t>(x / 8);
  return (glyphs_[at] >> (7 - x % 8)) & 1;
}

}  // namespace kob::app
