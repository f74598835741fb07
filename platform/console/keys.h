// Key and event codes: the signed inkey numbers that key lists, forms and
// lists compare against (function keys F1 28, F2..F10 -1..-9, Shift -10..-19,
// Ctrl -20..-29, Alt -30..-39, F11/F12 and their modified forms -40..-47;
// navigation and Ctrl keys 1..31; Alt+letters from 272; mouse events from
// 1001), the modifier bits kept beside a code, and the event record that the
// keyboard queue carries.
#pragma once

#include <cstdint>

namespace kob::key {

// Modifier bits held while a key was pressed or a mouse event happened.
constexpr uint8_t kShift = 1;
constexpr uint8_t kCtrl = 2;
constexpr uint8_t kAlt = 4;

constexpr int kNone = 0;

// Navigation and editing keys.
constexpr int kHome = 1;
constexpr int kCtrlRight = 2;
constexpr int kPgDn = 3;
constexpr int kRight = 4;
constexpr int kUp = 5;
constexpr int kEnd = 6;
constexpr int kDel = 7;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCtrlEnter = 10;
constexpr int kEnter = 13;
constexpr int kPgUp = 18;
constexpr int kLeft = 19;
constexpr int kIns = 22;
constexpr int kCtrlEnd = 23;
constexpr int kDown = 24;
constexpr int kCtrlLeft = 26;
constexpr int kEsc = 27;
constexpr int kCtrlHome = 29;
constexpr int kCtrlPgDn = 30;
constexpr int kCtrlPgUp = 31;
constexpr int kSpace = 32;
constexpr int kCtrlBackspace = 127;
constexpr int kAltBackspace = 270;
constexpr int kShiftTab = 271;
constexpr int kAltEnter = 284;
constexpr int kCtrlUp = 397;
constexpr int kCtrlDown = 401;
constexpr int kCtrlIns = 402;
constexpr int kCtrlDel = 403;
constexpr int kCtrlTab = 404;
constexpr int kAltHome = 407;
constexpr int kAltUp = 408;
constexpr int kAltPgUp = 409;
constexpr int kAltLeft = 411;
constexpr int kAltRight = 413;
constexpr int kAltEnd = 415;
constexpr int kAltDown = 416;
constexpr int kAltPgDn = 417;
constexpr int kAltIns = 418;
constexpr int kAltDel = 419;

// Ctrl+letter: the letter's position in the alphabet (Ctrl+A 1 .. Ctrl+Z 26).
// They share codes with the navigation keys (Ctrl+X is 24 like Down); the
// modifier bits of the event tell them apart.
constexpr int ctrlLetter(char letter) {
  return (letter >= 'a' && letter <= 'z') ? letter - 'a' + 1
         : (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1
                                              : 0;
}

// Function keys.
constexpr int kF1 = 28;
constexpr int kF2 = -1;
constexpr int kF3 = -2;
constexpr int kF4 = -3;
constexpr int kF5 = -4;
constexpr int kF6 = -5;
constexpr int kF7 = -6;
constexpr int kF8 = -7;
constexpr int kF9 = -8;
constexpr int kF10 = -9;
constexpr int kF11 = -40;
constexpr int kF12 = -41;
constexpr int kShiftF1 = -10;
constexpr int kShiftF3 = -12;
constexpr int kShiftF11 = -42;
constexpr int kShiftF12 = -43;
constexpr int kCtrlF1 = -20;
constexpr int kCtrlF2 = -21;
constexpr int kCtrlF10 = -29;
constexpr int kCtrlF11 = -44;
constexpr int kCtrlF12 = -45;
constexpr int kAltF1 = -30;
constexpr int kAltF11 = -46;
constexpr int kAltF12 = -47;

// The code of function key n (1..12) with the given modifier bits. With
// several modifiers Alt wins over Ctrl, Ctrl over Shift.
constexpr int functionKey(int n, uint8_t mods = 0) {
  if (n < 1 || n > 12) return kNone;
  if (n >= 11) {
    int base = n == 11 ? -40 : -41;
    if (mods & kAlt) return base - 6;
    if (mods & kCtrl) return base - 4;
    if (mods & kShift) return base - 2;
    return base;
  }
  if (mods & kAlt) return -(29 + n);
  if (mods & kCtrl) return -(19 + n);
  if (mods & kShift) return -(9 + n);
  return n == 1 ? kF1 : -(n - 1);
}

// The row of the keyboard that numbers the Alt+letter codes: Alt+c is
// 272 + position of c in this text (Alt+Q 272, Alt+Z 300, Alt+C 302).
constexpr const char* kAltRow = "QWERTYUIOP    ASDFGHJKL;'  \\ZXCVBNM,./";

// Alt+character, or 0 for a character the row does not hold. Letters ignore case.
constexpr int altChar(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == ' ') return kNone;
  for (int i = 0; kAltRow[i]; ++i)
    if (kAltRow[i] == c) return 272 + i;
  return kNone;
}

// Alt+digit: Alt+1 376 .. Alt+9 384, Alt+0 385.
constexpr int altDigit(char d) {
  return d == '0' ? 385 : (d >= '1' && d <= '9') ? 376 + (d - '1') : kNone;
}

// Mouse events. Their position travels in the event record.
constexpr int kMouseMove = 1001;
constexpr int kLeftDown = 1002;
constexpr int kLeftUp = 1003;
constexpr int kRightDown = 1004;
constexpr int kRightUp = 1005;
constexpr int kLeftDouble = 1006;
constexpr int kRightDouble = 1007;
constexpr int kMiddleDown = 1008;
constexpr int kMiddleUp = 1009;
constexpr int kMiddleDouble = 1010;
constexpr int kWheelForward = 1014;
constexpr int kWheelBackward = 1015;

// Window events.
constexpr int kResize = 1101;
constexpr int kClose = 1102;
// A typed character the program's code page cannot hold, nor a close letter
// of it: KeyEvent::lost carries it, so that the screen can say so.
constexpr int kLostChar = 1103;

constexpr bool isMouse(int code) { return code >= 1001 && code <= 1016; }

// Event classes of the event mask (the EVENTMASK setting): a queued event
// whose class is not in the mask is dropped when read.
namespace mask {
constexpr int kMove = 1;
constexpr int kLeftDown = 2;
constexpr int kLeftUp = 4;
constexpr int kRightDown = 8;
constexpr int kRightUp = 16;
constexpr int kMiddle = 32;
constexpr int kWheel = 64;
constexpr int kKeyboard = 128;
constexpr int kAll = 255;
constexpr int kWindow = 1024;  // close and resize
}  // namespace mask

// The mask class of a code.
int maskClass(int code);

}  // namespace kob::key

namespace kob {

// One input event: a key code or a mouse or window event code, the modifier
// bits, and for mouse events the cell under the pointer.
struct KeyEvent {
  int code = key::kNone;
  uint8_t mods = 0;
  int row = -1;
  int col = -1;
  char32_t lost = 0;  // the character of kLostChar

  bool operator==(const KeyEvent&) const = default;
  bool isMouse() const { return key::isMouse(code); }
  bool ctrl() const { return mods & key::kCtrl; }
  bool shift() const { return mods & key::kShift; }
  bool alt() const { return mods & key::kAlt; }
};

}  // namespace kob
