// The keys the key monkey types: drawn from the program's key set with a
// seeded generator of its own (the same seed gives the same keys on every
// machine), weighted towards what a person types most (Enter, digits,
// letters, the arrows), with every function key and its Shift, Ctrl and Alt
// forms, upper- and lower-case letters, the punctuation of the keyboard, the
// characters 128-255 of the code page as the console delivers them (the
// accented letters above all), a character the code page cannot hold,
// Ctrl+ and Alt+Backspace, the memo editor's Alt+B and Alt+W, and now and
// then a paste: a burst of many printable characters queued at once. Left
// out: Alt+F1 (prints the screen on the printer), Ctrl+F1 (a screenshot
// handed to the desktop), the window's close event and the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/core/codepage.h"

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
  // `wide` false: only the keys the monkey typed before its key set was
  // widened, drawn as then, so that a seed found then is replayed.
  explicit KeySet(bool wide = true) {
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
    if (!wide) return;
    add(kCtrlBackspace, kCtrl, 1);
    add(kAltBackspace, kAlt, 1);
    add(altChar('B'), kAlt, 1);  // the memo editor: reformat the paragraph
    add(altChar('W'), kAlt, 1);  // the memo editor: leave it to the next field
    addAny(lowerCase(), 8);
    addAny(punctuation(), 6);
    addAny(bytes("\xE0\xE8\xE9\xEC\xF2\xF9\xC0\xC8\xC9\xCC\xD2\xD9"), 4);  // the Italian accented letters
    addAny(highBytes(), 3);
    entries_.push_back({kLostChar, 0, 1, {}, false});
    total_ += 1;
    entries_.push_back({kNone, 0, 2, {}, true});
    total_ += 2;
  }

  // The keys of one wait: one key, or the many characters of a paste.
  std::vector<KeyEvent> draw(Dice& dice) const {
    uint32_t r = dice.below(total_);
    for (const Entry& e : entries_) {
      if (r >= e.weight) {
        r -= e.weight;
        continue;
      }
      if (e.paste) return paste(dice);
      if (e.code == key::kLostChar) {
        KeyEvent ev{key::kLostChar, 0};
        ev.lost = U'\u4E2D';
        return {ev};
      }
      if (!e.any.empty()) return {KeyEvent{e.any[dice.below(static_cast<uint32_t>(e.any.size()))], 0}};
      return {KeyEvent{e.code, e.mods}};
    }
    return {KeyEvent{key::kEnter, 0}};
  }

  // A readable name of a key, for the report of a failure.
  static std::string name(const KeyEvent& ev) {
    using namespace key;
    if (ev.code >= 33 && ev.code < 256 && ev.code != 127 && ev.mods == 0)
      return cp1252::toUtf8(std::string(1, static_cast<char>(ev.code)));
    if (ev.mods & kCtrl && ev.code >= 1 && ev.code <= 26)
      return std::string("C-") + static_cast<char>('A' + ev.code - 1);
    for (int n = 1; n <= 12; ++n)
      for (uint8_t m : {uint8_t(0), kShift, kCtrl, kAlt})
        if (functionKey(n, m) == ev.code)
          return std::string(m == kShift ? "S-" : m == kCtrl ? "C-" : m == kAlt ? "A-" : "") + "F" + std::to_string(n);
    for (int i = 0; kAltRow[i]; ++i)
      if (ev.code == 272 + i && kAltRow[i] != ' ') return std::string("A-") + kAltRow[i];
    switch (ev.code) {
      case kEnter: return "Enter";
      case kEsc: return "Esc";
      case kUp: return "Up";
      case kDown: return "Down";
      case kLeft: return "Left";
      case kRight: return "Right";
      case kSpace: return "Space";
      case kCtrlBackspace: return "C-Backspace";
      case kAltBackspace: return "A-Backspace";
      case kLostChar: return "Lost";
      default: return "#" + std::to_string(ev.code);
    }
  }

  // The name of the keys of one wait: a paste is shown as the text pasted.
  static std::string name(const std::vector<KeyEvent>& evs) {
    if (evs.size() == 1) return name(evs.front());
    std::string text;
    for (const KeyEvent& ev : evs) text += static_cast<char>(ev.code);
    return "Paste[" + cp1252::toUtf8(text) + "]";
  }

 private:
  struct Entry {
    int code;
    uint8_t mods;
    uint32_t weight;
    std::vector<int> any;  // one of these characters, each as likely
    bool paste;
  };
  void add(int code, uint8_t mods, uint32_t weight) {
    if (code == key::kNone) return;
    entries_.push_back({code, mods, weight, {}, false});
    total_ += weight;
  }
  void addAny(std::vector<int> codes, uint32_t weight) {
    entries_.push_back({key::kNone, 0, weight, std::move(codes), false});
    total_ += weight;
  }

  static std::vector<int> bytes(const std::string& s) {
    std::vector<int> out;
    for (unsigned char c : s) out.push_back(c);
    return out;
  }
  static std::vector<int> lowerCase() {
    std::vector<int> out;
    for (int c = 'a'; c <= 'z'; ++c) out.push_back(c);
    return out;
  }
  // Every printable character of the keyboard that is neither a letter nor a digit.
  static std::vector<int> punctuation() {
    std::vector<int> out;
    for (int c = 33; c < 127; ++c)
      if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) out.push_back(c);
    return out;
  }
  // The characters 128-255 of the code page, without the five it leaves undefined.
  static std::vector<int> highBytes() {
    std::vector<int> out;
    for (int c = 128; c < 256; ++c)
      if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) out.push_back(c);
    return out;
  }
  // What a person pastes: a text of 16 to 315 printable characters, mostly
  // letters, digits and spaces, with punctuation and accented letters.
  std::vector<KeyEvent> paste(Dice& dice) const {
    static const std::vector<int> plain = bytes("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789      ");
    static const std::vector<int> other = [] {
      std::vector<int> v = punctuation(), h = highBytes();
      v.insert(v.end(), h.begin(), h.end());
      return v;
    }();
    const uint32_t length = 16 + dice.below(300);
    std::vector<KeyEvent> out;
    for (uint32_t i = 0; i < length; ++i) {
      const std::vector<int>& from = dice.below(5) == 0 ? other : plain;
      out.push_back(KeyEvent{from[dice.below(static_cast<uint32_t>(from.size()))], 0});
    }
    return out;
  }

  std::vector<Entry> entries_;
  uint32_t total_ = 0;
};

}  // namespace kob::monkey
