// The start logo.
#include "books/archives/start_logo.h"

#include <ctime>

#include "kob_version.h"
#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::archives {

namespace {

// The build stamp shown on the version line after kProgramVersion.
constexpr const char* kBuild = "20241014132815";

// The block letters C, O, G and E, row by row (dark shade and double lines).
const std::u32string kLetters[6] = {
    U" \u2593\u2593\u2593\u2593\u2593\u2557   \u2593\u2593\u2593\u2593\u2593\u2557   \u2593\u2593\u2593\u2593\u2593\u2557  \u2593\u2593\u2593\u2593\u2593\u2593\u2557",
    U"\u2593\u2593\u2554\u2550\u2550\u2550\u255D  \u2593\u2593\u2554\u2550\u2550\u2593\u2593\u2557 \u2593\u2593\u2554\u2550\u2550\u2550\u2550\u255D  \u2593\u2593\u2554\u2550\u2550\u2550\u255D",
    U"\u2593\u2593\u2551      \u2593\u2593\u2551  \u2593\u2593\u2551 \u2593\u2593\u2551 \u2593\u2593\u2593\u2557  \u2593\u2593\u2593\u2593\u2557  ",
    U"\u2593\u2593\u2551      \u2593\u2593\u2551  \u2593\u2593\u2551 \u2593\u2593\u2551  \u2593\u2593\u2551  \u2593\u2593\u2554\u2550\u255D  ",
    U"\u255A\u2593\u2593\u2593\u2593\u2593\u2557  \u255A\u2593\u2593\u2593\u2593\u2593\u2554\u255D \u255A\u2593\u2593\u2593\u2593\u2593\u2554\u255D  \u2593\u2593\u2593\u2593\u2593\u2593\u2557",
    U" \u255A\u2550\u2550\u2550\u2550\u255D   \u255A\u2550\u2550\u2550\u2550\u255D   \u255A\u2550\u2550\u2550\u2550\u255D   \u255A\u2550\u2550\u2550\u2550\u2550\u255D",
};

// Each byte becomes the code point with the same number. The cast through unsigned char keeps
// bytes above 127 at 128-255 instead of negative values.
std::u32string wide(const std::string& cp1252) {
  std::u32string out;
  for (char c : cp1252) out += static_cast<char32_t>(static_cast<unsigned char>(c));
  return out;
}

// localtime_r fills `t` without shared static storage; tm_year counts years from 1900, hence the
// addition.
int currentYear() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t.tm_year + 1900;
}

}  // namespace

// Six letter rows plus three text lines make the nine lines that drawLogo centres.
std::vector<std::u32string> logoLines(int year) {
  std::vector<std::u32string> out(std::begin(kLetters), std::end(kLetters));
  out.push_back(wide("KOB - Contabilit\xE0 generale, IVA e magazzino"));
  out.push_back(wide(std::string("Versione ") + kProgramVersion + " * Build " + kBuild));
  out.push_back(wide("Copyright (c) KOB " + std::to_string(year) + " - Tutti i diritti riservati"));
  return out;
}

void drawLogo(Runtime& rt) {
  Screen& screen = rt.service<Console>().screen();
  const uint8_t colour = rt.service<forms::ColourSlots>().slot(1);
  // Vertical centring of the nine lines. With maxRow 24, (24 - 8) / 2 + 1 = 9, so the logo takes
  // rows 9 to 17.
  int row = (screen.maxRow() - 8) / 2 + 1;
  for (const std::u32string& line : logoLines(currentYear())) {
    // Each line is centred on its own length. A line wider than the screen starts at column 0
    // rather than at a negative column.
    const int col = std::max(0, (screen.cols() - static_cast<int>(line.size())) / 2);
    screen.writeGlyphs(row++, col, line, colour);
  }
  // A single refresh after all nine rows are written.
  screen.refresh();
}

}  // namespace kob::archives
