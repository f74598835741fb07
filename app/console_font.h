// ConsoleFont: a bitmap font of the Linux console, in the PC Screen Font
// format, read from its file (plain or gzip-compressed), for drawing screen
// cells into pictures.
//
// PSF1: bytes 36 04, a mode byte (1: 512 glyphs, 2 or 4: a Unicode table
// follows), the glyph height; glyphs 8 pixels wide, one byte per row. The
// Unicode table gives, glyph by glyph, 16-bit code points ended by FFFF
// (FFFE starts sequences, which are skipped).
// PSF2: magic 72 B5 4A 86, then 32-bit version, header size, flags (1: a
// Unicode table follows), glyph count, bytes per glyph, height, width; each
// glyph row takes (width + 7) / 8 bytes, high bit first. The table gives
// UTF-8 code points per glyph ended by FF (FE starts sequences).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kob::app {

class ConsoleFont {
 public:
  // The font in the bytes of a (decompressed) font file; nothing when they
  // are not a PSF font or are cut short.
  static std::optional<ConsoleFont> parse(std::string_view bytes);
  // Reads a font file, gzip-compressed or not.
  static std::optional<ConsoleFont> load(const std::string& path);
  // The first of the usual console fonts of the system that loads.
  static std::optional<ConsoleFont> loadDefault();

  int width() const { return width_; }
  int height() const { return height_; }
  // The glyph index for a code point (fonts without a table map code points
  // below their glyph count to themselves); nothing when the font lacks it.
  std::optional<int> glyphFor(char32_t cp) const;
  // Whether pixel (x, y) of glyph `index` is set.
  bool pixel(int index, int x, int y) const;

 private:
  bool readUnicodeTable(std::string_view table, bool utf8);

  int width_ = 8;
  int height_ = 16;
  int glyphCount_ = 0;
  int bytesPerGlyph_ = 16;
  std::vector<uint8_t> glyphs_;
  std::unordered_map<char32_t, int> map_;
  bool hasTable_ = false;
};

}  // namespace kob::app
