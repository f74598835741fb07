// Key labels and standard key descriptions.
#include "vorlan/forms/keys/keylabel.h"

#include <array>
#include <string_view>

#include "platform/console/keys.h"

namespace kob::forms {

namespace {

using namespace keyglyph;

// Labels of codes 1 to 32.
const std::array<std::string, 32>& lowLabels() {
  // Built once, on first use, and indexed by code - 1: code 27 shows "Esc", code 28 "F1" and code
  // 32 "Spazio".
  static const std::array<std::string, 32> labels = {
      "RitCr",
      std::string("^") + kRight,
      std::string("Pag") + kDown,
      std::string(1, kRight),
      std::string(1, kUp),
      "Fine",
      "Canc",
      std::string(1, kPointerLeft) + "-",
      "Tab",
      std::string("^") + kPointerLeft + kCorner,
      "^K",
      "^L",
      std::string(1, kPointerLeft) + kCorner,
      "^N",
      "^O",
      "^P",
      "^Q",
      std::string("Pag") + kUp,
      std::string(1, kLeft),
      "^T",
      "^U",
      "Ins",
      "^Fine",
      std::string(1, kDown),
      "^Y",
      std::string("^") + kLeft,
      "Esc",
      "F1",
      "^RitCr",
      std::string("^Pag") + kDown,
      std::string("^Pag") + kUp,
      "Spazio",
  };
  return labels;
}

// F11 and F12 with their modifiers: -40 to -47.
std::string highFunctionLabel(int code) {
  // Codes pair up: -40/-41 plain, -42/-43 Shift (up arrow), -44/-45 Ctrl, -46/-47 Alt. An even
  // code is F11 and an odd one F12, since a negative odd code leaves remainder -1; so -47 gives
  // "Alt-F12".
  std::string prefix = code < -45 ? "Alt-" : code <= -44 ? "^" : code <= -42 ? std::string(1, kUp) : "";
  return prefix + (code % 2 == 0 ? "F11" : "F12");
}

// F1 to F10 with their modifiers: -1 to -39.
std::string functionLabel(int code) {
  // The tens pick the modifier: -1 to -9 none, -10 to -19 Shift, -20 to -29 Ctrl, -30 to -39 Alt.
  // The key is (-code) % 10 + 1, so -9 gives F10, -10 gives Shift F1 and -31 gives "Alt-F2". Plain
  // F1 is code 28 among the low labels.
  std::string prefix = code < -29 ? "Alt-" : code <= -20 ? "^" : code <= -10 ? std::string(1, kUp) : "";
  return prefix + "F" + std::to_string((-code) % 10 + 1);
}

}  // namespace

std::string keyLabel(int code) {
  if (code >= -47 && code <= -40) return highFunctionLabel(code);
  if (code >= -39 && code <= -1) return functionLabel(code);
  if (code >= 1 && code <= 32) return lowLabels()[static_cast<size_t>(code - 1)];
  if (code == key::kShiftTab) return std::string(1, kUp) + "Tab";
  // Codes above kShiftTab index kAltRow from its first character; a code past the end of that row
  // has no label.
  if (code > key::kShiftTab) {
    std::string_view row = key::kAltRow;
    size_t at = static_cast<size_t>(code - key::kShiftTab - 1);
    return at < row.size() ? "Alt-" + std::string(1, row[at]) : "";
  }
  // 33 to 270: the character of that code (its low byte past 255).
  if (code >= 33 && code <= 270) return std::string(1, static_cast<char>(code & 0xFF));
  return "";
}

std::string keyDescrDefault(int code) {
  // Enter and F10 share "Conferma"; codes without a case, 0 included, give "".
  switch (code) {
    case key::kLeft: return "Campo precedente";
    case key::kRight: return "Campo successivo";
    case key::kUp: return "Riga precedente";
    case key::kDown: return "Riga successiva";
    case key::kPgUp: return "Pagina precedente";
    case key::kPgDn: return "Pagina successiva";
    case key::kCtrlPgUp: return "Riga iniziale";
    case key::kCtrlPgDn: return "Riga finale";
    case key::kEnter: return "Conferma";
    case key::kSpace: return "Spazio";
    case key::kEsc: return "Esci";
    case 300: return "Duplica campo";  // Alt+Z
    case key::kF1: return "Help";
    case key::kF2: return "Zoom";
    case key::kF3: return "Cancella riga";
    case key::kF4: return "Gestione archivio";
    case key::kF5: return "Inserisci riga";
    case key::kF10: return "Conferma";
    case key::kShiftF1: return "Help di pagina";
    case key::kShiftF3: return "Cancella documento";
    default: return "";
  }
}

}  // namespace kob::forms
