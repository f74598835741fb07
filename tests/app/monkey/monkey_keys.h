// The keys the key monkey types: drawn from the program's key set with a
// seeded generator of its own (the same seed gives the same keys on every
// machine), weighted towards what a person types most (Enter, digits,
// letters, the arrows), with every function key and its Shift, Ctrl and Alt
// forms. Left out: Alt+F1 (prints the screen on the printer), Ctrl+F1 (a
// screenshot handed to the desktop), the window's close event and the
// mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/keys.h"

namespace kob::monkey {

// splitmix64: small, fast and the same everywhere.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }

 private:
  uint64_t state_;
};

class KeySet {
 public:
  KeySet() {
    using namespace key;
    add(kEnter, 0, 30);
    add(kEsc, 0, 6);
    for (int k : {kUp, kDown, kLeft, kRight}) add(k, 0, 5);
    for (int k : {kTab, kShiftTab, kHome, kEnd, kPgUp, kPgDn, kDel, kIns, kBackspace, kCtrlEnter, kCtrlPgUp,
                  kCtrlPgDn, kCtrlHome, kCtrlEnd, kCtrlLeft, kCtrlRight, kSpace})
      add(k, 0, 1);
    for (int n = 1; n <= 12; ++n) {
      add(functionKey(n), 0, n == 10 ? 8 : 3);
      add(functionKey(n, kShift), kShift, 1);
      if (n != 1) add(functionKey(n, kCtrl), kCtrl, 1);
      if (n != 1) add(functionKey(n, kAlt), kAlt, 1);
    }
    for (char c = '0'; c <= '9'; ++c) add(c, 0, 3);
    for (char c = 'A'; c <= 'Z'; ++c) add(c, 0, 1);
    for (char c : std::string("asnSN.,-/*")) add(c, 0, 2);
    for (char c : std::string("XZCYVTUW")) add(ctrlLetter(c), kCtrl, 1);
    for (char c : std::string("XZCSDFPIVA")) add(altChar(c), kAlt, 1);
  }

  KeyEvent draw(Dice& dice) const {
    uint32_t r = dice.below(total_);
    for (const Entry& e : entries_) {
      if (r < e.weight) return KeyEvent{e.code, e.mods};
      r -= e.weight;
    }
    return KeyEvent{key::kEnter, 0};
  }

  // A readable name of a key, for the report of a failure.
  static std::string name(const KeyEvent& ev) {
    using namespace key;
    if (ev.code >= 33 && ev.code < 127 && ev.mods == 0) return std::string(1, static_cast<char>(ev.code));
    if (ev.mods & kCtrl && ev.code >= 1 && ev.code <= 26)
      return std::string("C-") + static_cast<char>('A' + ev.code - 1);
    for (int n = 1; n <= 12; ++n)
      for (uint8_t m : {uint8_t(0), kShift, kCtrl, kAlt})
        if (functionKey(n, m) == ev.code)
          return std::string(m == kShift ? "S-" : m == kCtrl ? "C-" : m == kAlt ? "A-" : "") + "F" + std::to_string(n);
    switch (ev.code) {
      case kEnter: return "Enter";
      case kEsc: return "Esc";
      case kUp: return "Up";
      case kDown: return "Down";
      case kLeft: return "Left";
      case kRight: return "Right";
      case kSpace: return "Space";
      default: return "#" + std::to_string(ev.code);
    }
  }

 private:
  struct Entry {
    int code;
    uint8_t mods;
    uint32_t weight;
  };
  void add(int code, uint8_t mods, uint32_t weight) {
    if (code == key::kNone) return;
    entries_.push_back({code, mods, weight});
    total_ += weight;
  }
  std::vector<Entry> entries_;
  uint32_t total_ = 0;
};

}  // namespace kob::monkey
