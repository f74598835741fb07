// Alert: the text-mode alert drawn inside the console (ALBOX): a centred
// window of style 1 with the text lines centred in it and a row of buttons
// centred on the screen, each with a half-block shadow. The window is wide
// enough for its buttons, which stay inside its frame. The selected button
// is drawn as every box draws its focused button (button_face.h).
//
// Keys: Enter returns the selected button's number (1-based); Left or
// Shift+Tab select the previous button, Right or Tab the next, wrapping
// round; a letter (codes 65..122) chooses the button whose caption's first
// non-blank character matches it, case ignored; a left click chooses the
// button under it, a click elsewhere sounds "SystemQuestion"; Esc does
// nothing. The screen under the alert is put back when it ends.
//
//   int n = Alert(rt, {"Stampare il registro?", alertButtons(2), 2, attr}).run();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::forms {

struct AlertSpec {
  std::string text;                   // lines separated by "§"
  std::vector<std::string> captions;  // at least one
  int selected = 1;                   // 1-based; out of range counts as 1
  uint8_t colour = 0xE0;
};

// The standard captions: 1 gives "   Ok   "; 2 gives "   No   ", "   Si   ";
// 3 or more add " Ignora "; anything else below 1 counts as 1.
std::vector<std::string> alertButtons(int count);

class Alert {
 public:
  Alert(Runtime& rt, AlertSpec desc);
  int run();

 private:
  void layout();
  void drawButtons() const;
  int buttonAt(int row, int col) const;  // 0-based, -1 none
  int letterButton(int code) const;
  // The chosen button (1-based) or 0 to go on.
  int apply(int code, int row, int col);

  Runtime& rt_;
  AlertSpec spec_;
  std::vector<std::string> lines_;
  std::vector<int> cols_;  // start column of each button
  int selected_ = 0;       // 0-based
  int top_ = 0, left_ = 0, rows_ = 0, width_ = 0;
  int buttonRow_ = 0;
};

}  // namespace kob::forms
