// SDL keys to key codes.
#include "platform/console/window_keys.h"

#if KOB_HAVE_WINDOW
#include <SDL.h>

#include "platform/core/codepage.h"

namespace kob {
namespace {

// One row for each navigation key: its codes when pressed plain, with Ctrl and with Alt.
struct Nav {
  SDL_Keycode sym;
  int plain, ctrl, alt;
};

// Esc gives the same code with any modifier; the keypad's Enter acts like Return.
constexpr Nav kNav[] = {
    {SDLK_UP, key::kUp, key::kCtrlUp, key::kAltUp},
    {SDLK_DOWN, key::kDown, key::kCtrlDown, key::kAltDown},
    {SDLK_LEFT, key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {SDLK_RIGHT, key::kRight, key::kCtrlRight, key::kAltRight},
    {SDLK_HOME, key::kHome, key::kCtrlHome, key::kAltHome},
    {SDLK_END, key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {SDLK_PAGEUP, key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},
    {SDLK_PAGEDOWN, key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {SDLK_INSERT, key::kIns, key::kCtrlIns, key::kAltIns},
    {SDLK_DELETE, key::kDel, key::kCtrlDel, key::kAltDel},
    {SDLK_BACKSPACE, key::kBackspace, key::kCtrlBackspace, key::kAltBackspace},
    {SDLK_ESCAPE, key::kEsc, key::kEsc, key::kEsc},
    {SDLK_RETURN, key::kEnter, key::kCtrlEnter, key::kAltEnter},
    {SDLK_KP_ENTER, key::kEnter, key::kCtrlEnter, key::kAltEnter},
};

// The keypad's keys without Num Lock: the navigation key printed on them.
SDL_Keycode keypadNavigation(SDL_Keycode sym) {
  // Called only when Num Lock is off; any other key gives SDLK_UNKNOWN and keeps its own code.
  switch (sym) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return SDLK_UNKNOWN;
  }
}

// SDL's keycodes for F1 to F12 are consecutive, so F1 gives 1 and F12 gives 12; any other key
// gives 0.
int functionNumber(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<int>(sym - SDLK_F1) + 1;
  return 0;
}

// The lead byte sets n, the number of continuation bytes, and 0x3F >> n keeps its payload bits.
// For "é" (C3 A9): n = 1, cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9. Continuation bytes are not
// checked, and a sequence cut off at the end gives the bits read so far.
std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    const int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = n == 0 ? c : static_cast<char32_t>(c & (0x3F >> n));
    size_t j = i + 1;
    for (int k = 0; k < n && j < s.size(); ++k, ++j) cp = (cp << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
    out.push_back(cp);
    i = j;
  }
  return out;
}

}  // namespace

uint8_t WindowKeys::modifiers(unsigned m) {
  uint8_t bits = 0;
  if (m & KMOD_SHIFT) bits |= key::kShift;
  if (m & KMOD_CTRL) bits |= key::kCtrl;
  if (m & KMOD_ALT) bits |= key::kAlt;
  return bits;
}

// Checks in order: keypad remapping, function keys, Tab, the navigation table, Alt with a letter
// or digit, then Ctrl with a letter. Any other key gives an empty event, since printable text
// arrives through text(). In the table, Alt takes precedence over Ctrl.
KeyEvent WindowKeys::keyDown(int sdlSym, unsigned sdlMods) {
  const uint8_t mods = modifiers(sdlMods);
  SDL_Keycode sym = sdlSym;
  if (!(sdlMods & KMOD_NUM))
    if (SDL_Keycode nav = keypadNavigation(sym); nav != SDLK_UNKNOWN) sym = nav;
  if (int n = functionNumber(sym)) return {key::functionKey(n, mods), mods};
  if (sym == SDLK_TAB) {
    // Ctrl takes precedence over Shift.
    const int code = (mods & key::kCtrl) ? key::kCtrlTab : (mods & key::kShift) ? key::kShiftTab : key::kTab;
    return {code, mods};
  }
  for (const Nav& n : kNav)
    if (n.sym == sym) return {(mods & key::kAlt) ? n.alt : (mods & key::kCtrl) ? n.ctrl : n.plain, mods};
  const bool letter = sym >= SDLK_a && sym <= SDLK_z;
  const bool digit = sym >= SDLK_0 && sym <= SDLK_9;
  if ((mods & key::kAlt) && (letter || digit)) {
    // SDL's keycodes for letters and digits are their lowercase ASCII codes, so the cast gives the
    // character.
    const char c = static_cast<char>(sym);
    return {digit ? key::altDigit(c) : key::altChar(c), mods};
  }
  if ((mods & key::kCtrl) && letter) return {key::ctrlLetter(static_cast<char>(sym)), mods};
  return {};
}

// Control characters are skipped, since keyDown handles those keys. A character Windows-1252
// cannot show becomes kLostChar, with its code point kept in lost.
std::vector<KeyEvent> WindowKeys::text(std::string_view utf8) {
  std::vector<KeyEvent> out;
  for (char32_t cp : codePoints(utf8)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    const unsigned char b = cp < 0x80 ? static_cast<unsigned char>(cp) : cp1252::closestByte(cp);
    KeyEvent ev{b ? static_cast<int>(b) : key::kLostChar};
    if (!b) ev.lost = cp;
    out.push_back(ev);
  }
  return out;
}

}  // namespace kob

#else

namespace kob {

// Built without the window: no key is ever recognised.
uint8_t WindowKeys::modifiers(unsigned) { return 0; }
KeyEvent WindowKeys::keyDown(int, unsigned) { return {}; }
std::vector<KeyEvent> WindowKeys::text(std::string_view) { return {}; }

}  // namespace kob

#endif
