// Opening the application's console.
#include "app/app_console.h"

#include <unistd.h>

#include "platform/console/colortext.h"
#include "platform/console/console.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::app {
namespace {

constexpr Rgb kPalette[16] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                              {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                              {85, 85, 85},    {85, 85, 255},   {202, 202, 202}, {85, 255, 255},
                              {240, 240, 240}, {247, 247, 247}, {255, 255, 85},  {255, 255, 255}};

}  // namespace

bool AppConsole::open(Runtime& rt, const std::string& title, bool useTerminal) {
  Console& con = rt.service<Console>();
  bool terminal = useTerminal && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && con.useTerminal();
  Screen& s = con.screen();
  s.resize(s.rows(), Screen::kDefaultCols);
  for (int i = 0; i < 16; ++i) s.setPaletteColour(i, kPalette[i]);
  con.setTitle(title);
  con.setMousePos(0, 0);
  return terminal;
}

void AppConsole::clear(Runtime& rt, uint8_t attr) {
  Screen& s = rt.service<Console>().screen();
  rt.settings().others["COLOR"] = Value::text(colourText(attr));
  s.clear(attr);
  s.setCursor(0, 0);
}

void AppConsole::checkWidth(Runtime& rt) {
  const Console& con = rt.service<Console>();
  const int cols = con.terminalCols();
  if (cols <= 0 || cols >= Screen::kDefaultCols) return;
  forms::msgStop(rt,
                 "Il terminale \xE8 largo " + std::to_string(cols) + " colonne: il programma ne usa " +
                     std::to_string(Screen::kDefaultCols) +
                     ".\nAllargare la finestra (o rimpicciolire il carattere) per vedere le maschere per intero.",
                 "ATTENZIONE: terminale troppo stretto");
}

}  // namespace kob::app
