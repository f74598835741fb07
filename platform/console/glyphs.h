// Glyphs of the box and arrow set: frame pieces, arrows, bullets, half blocks
// and shades as Unicode code points of their own, so that a frame corner never
// becomes the Windows-1252 letter that shares its byte in code page 437
// (byte 217 is a corner in the box set and "Ù" in the text). Also the 13
// pieces of the frame styles 0 to 4 and the code page 437 table used to turn
// a box-set byte into its glyph.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kob::glyph {

// Single lines.
constexpr char32_t kH = U'\u2500';
constexpr char32_t kV = U'\u2502';
constexpr char32_t kTopLeft = U'\u250C';
constexpr char32_t kTopRight = U'\u2510';
constexpr char32_t kBottomLeft = U'\u2514';
constexpr char32_t kBottomRight = U'\u2518';
constexpr char32_t kTeeLeft = U'\u251C';    // left T: vertical line with a branch to the right
constexpr char32_t kTeeRight = U'\u2524';   // right T
constexpr char32_t kTeeTop = U'\u252C';     // top T
constexpr char32_t kTeeBottom = U'\u2534';  // bottom T
constexpr char32_t kCross = U'\u253C';
// Double lines.
constexpr char32_t kH2 = U'\u2550';
constexpr char32_t kV2 = U'\u2551';
// Arrows and pointers (box-set bytes 16, 17, 24..27, 30, 31).
constexpr char32_t kPointerRight = U'\u25BA';
constexpr char32_t kPointerLeft = U'\u25C4';
constexpr char32_t kArrowUp = U'\u2191';
constexpr char32_t kArrowDown = U'\u2193';
constexpr char32_t kArrowRight = U'\u2192';
constexpr char32_t kArrowLeft = U'\u2190';
constexpr char32_t kTriangleUp = U'\u25B2';
constexpr char32_t kTriangleDown = U'\u25BC';
// Bullets, blocks and shades.
constexpr char32_t kBullet = U'\u2022';
constexpr char32_t kSquare = U'\u25A0';
constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kUpperHalf = U'\u2580';
constexpr char32_t kLowerHalf = U'\u2584';
constexpr char32_t kLeftHalf = U'\u258C';
constexpr char32_t kRightHalf = U'\u2590';
constexpr char32_t kShadeLight = U'\u2591';
constexpr char32_t kShadeMedium = U'\u2592';
constexpr char32_t kShadeDark = U'\u2593';
// The mark of a ticked item, such as a row linked to its payment (box-set
// byte 251).
constexpr char32_t kCheck = U'\u221A';

// The glyph of a code page 437 byte (the console's box set).
char32_t fromCp437(unsigned char byte);
// A code page 437 string as glyphs.
std::u32string fromCp437(std::string_view bytes);

// A key-bar text as glyphs: key labels and bars are Windows-1252 texts that
// carry a few box-set bytes of their own (arrows and pointers 17, 24..27,
// the bar separator 179 and the Enter corner 217). Those bytes become their
// box-set glyphs; every other byte is read as Windows-1252. Only for texts
// built as key labels: elsewhere 179 and 217 are the letters "³" and "Ù".
std::u32string fromKeyText(std::string_view bytes);

// A plain character that stands for a glyph where only Windows-1252 text can
// go (printing the screen): frame corners and T pieces "+", horizontal
// lines "-", vertical lines "|", arrows "^" "v" ">" "<", blocks and shades
// "#", the tick "v"; a glyph with a Windows-1252 byte gives that byte; anything else "?".
unsigned char plainByte(char32_t glyph);

// The 13 pieces of a frame, in this order: top-left, top, top-right, right,
// bottom-right, bottom, bottom-left, left, left T, right T, top T, bottom T,
// cross.
struct FramePieces {
  enum Index { kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft,
               kLeft, kTeeLeft, kTeeRight, kTeeTop, kTeeBottom, kCross, kCount };
  std::array<char32_t, kCount> piece{};
  char32_t operator[](int i) const { return piece[static_cast<size_t>(i)]; }
};

// Frame styles: 0 none (blanks), 1 single, 2 double, 3 double vertical and
// single horizontal, 4 single vertical and double horizontal. A style out of
// range gives style 1.
FramePieces frameStyle(int style);

}  // namespace kob::glyph
