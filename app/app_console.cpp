// Opening the application's console.
#include "app/app_console.h"

#include <unistd.h>

#include <cstdio>

#include "platform/console/colortext.h"
#include "platform/console/console.h"
#include "platform/console/window_backend.h"
#include "platform/core/text.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::app {
namespace {

// The 16 colours installed on every open, indexed by the colour numbers 0 to 15 that attribute
// bytes use.
constexpr Rgb kPalette[16] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                              {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                              {85, 85, 85},    {85, 85, 255},   {202, 202, 202}, {85, 255, 255},
                              {240, 240, 240}, {247, 247, 247}, {255, 255, 85},  {255, 255, 255}};

}  // namespace

// SCHERMO is trimmed and upper-cased, so " finestra " matches; a missing or non-text setting, or
// any other word, gives 0.
char AppConsole::wanted(Runtime& rt) {
  const auto& others = rt.settings().others;
  const auto it = others.find("SCHERMO");
  const std::string v = it != others.end() && it->second.isText() ? upperAscii(trimmed(it->second.asText())) : "";
  return v == "FINESTRA" ? 'W' : v == "TERMINALE" ? 'T' : 0;
}

bool AppConsole::open(Runtime& rt, const std::string& title, bool useTerminal, const std::string& font) {
  Console& con = rt.service<Console>();
  const char want = wanted(rt);
  std::string why;
  bool shown = false;
  // The window is tried only when a console was asked for, the setting is not TERMINALE, and
  // either the setting says FINESTRA or a display is named.
  if (useTerminal && want != 'T' && (want == 'W' || WindowBackend::displayNamed())) {
    shown = useWindow(con, font, &why);
    // Only a forced window reports its failure on standard error; in every failed case the
    // terminal is tried next.
    if (!shown && want == 'W') std::fprintf(stderr, "KOB: finestra non disponibile (%s): si usa il terminale.\n", why.c_str());
  }
  // The terminal needs both standard input and output to be terminals; otherwise the headless
  // console stays and false is returned.
  if (!shown) shown = useTerminal && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && con.useTerminal();
  Screen& s = con.screen();
  // Whatever the back end, the row count is kept and the width set to Screen::kDefaultCols.
  s.resize(s.rows(), Screen::kDefaultCols);
  for (int i = 0; i < 16; ++i) s.setPaletteColour(i, kPalette[i]);
  con.setTitle(title);
  con.setMousePos(0, 0);
  return shown;
}

void AppConsole::clear(Runtime& rt, uint8_t attr) {
  Screen& s = rt.service<Console>().screen();
  // The attribute is saved as the COLOR setting before the screen is cleared with it.
  rt.settings().others["COLOR"] = Value::text(colourText(attr));
  s.clear(attr);
  s.setCursor(0, 0);
}

void AppConsole::checkWidth(Runtime& rt) {
  const Console& con = rt.service<Console>();
  const int cols = con.terminalCols();
  // No message when the width is unknown (0 or less) or already at least the screen's width.
  if (cols <= 0 || cols >= Screen::kDefaultCols) return;
  forms::msgStop(rt,
                 "Il terminale \xE8 largo " + std::to_string(cols) + " colonne: il programma ne usa " +
                     std::to_string(Screen::kDefaultCols) +
                     ".\nAllargare la finestra (o rimpicciolire il carattere) per vedere le maschere per intero.",
                 "ATTENZIONE: terminale troppo stretto");
}

}  // namespace kob::app
