// Glyphs of the box set: the code page 437 table, the frame styles and the
// plain stand-ins used where only Windows-1252 text can go.
#include "platform/console/glyphs.h"

#include "platform/core/codepage.h"

namespace kob::glyph {
namespace {

// Glyphs of box-set bytes 0..31, indexed by the byte itself.
constexpr char32_t kLow[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Glyphs of box-set bytes 0x80..0xFF, indexed by byte minus 0x80.
constexpr char32_t kHigh[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// Box-set bytes of the 13 pieces of styles 1 to 4.
constexpr unsigned char kStyles[4][13] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xC4, 0xD3, 0xBA, 0xC7, 0xB6, 0xD2, 0xD0, 0xD7},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3, 0xC6, 0xB5, 0xD1, 0xCF, 0xD8}};

}  // namespace

// Four ranges: below 32 from kLow, 0x7F on its own, 32..0x7E unchanged (byte 65 gives U+0041),
// 0x80 and up from kHigh.
char32_t fromCp437(unsigned char byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 0x7F) return U'\u2302';
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

// One glyph per byte, so the result has the input's length.
std::u32string fromCp437(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out.push_back(fromCp437(b));
  return out;
}

// Only control bytes, 179 and 217 go through the box set (217 reads kHigh[217 - 128] = kHigh[89]).
// Every other byte, including the rest of 0x80..0xFF, goes through Windows-1252.
std::u32string fromKeyText(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes)
    out.push_back(b < 32 || b == 179 || b == 217 ? fromCp437(b) : cp1252::toUnicode(b));
  return out;
}

// The order of tests matters. The four line glyphs are tested before the 0x2500..0x257F range, so
// they become "-" and "|" instead of "+". Arrows, the square and the tick are mapped before the
// Windows-1252 lookup.
unsigned char plainByte(char32_t g) {
  if (g < 0x80) return static_cast<unsigned char>(g);
  // kSquare (U+25A0) lies outside the block range 0x2580..0x2593, hence its own test further down.
  if (g == kH || g == kH2) return '-';
  if (g == kV || g == kV2) return '|';
  if (g >= 0x2500 && g <= 0x257F) return '+';
  if (g >= 0x2580 && g <= 0x2593) return '#';
  if (g == kArrowUp || g == kTriangleUp) return '^';
  if (g == kArrowDown || g == kTriangleDown) return 'v';
  if (g == kArrowRight || g == kPointerRight) return '>';
  if (g == kArrowLeft || g == kPointerLeft) return '<';
  if (g == kSquare) return '#';
  if (g == kCheck) return 'v';
  if (cp1252::hasByte(g)) return cp1252::fromUnicode(g);
  // Reverse search of the control-byte glyphs, such as kBullet, gives the byte that holds them.
  // Index 0 is skipped; its space is already ASCII.
  for (unsigned char b = 1; b < 32; ++b)
    if (kLow[b] == g) return b;
  return '?';
}

// Style 0 fills all 13 pieces with spaces. Any other style outside 1..4 becomes 1, so style 7
// draws single lines.
FramePieces frameStyle(int style) {
  FramePieces f;
  if (style == 0) {
    f.piece.fill(U' ');
    return f;
  }
  if (style < 1 || style > 4) style = 1;
  // Row style - 1 of kStyles lists the 13 bytes in FramePieces order, each turned into its glyph.
  for (int i = 0; i < FramePieces::kCount; ++i) f.piece[static_cast<size_t>(i)] = fromCp437(kStyles[style - 1][i]);
  return f;
}

}  // namespace kob::glyph
