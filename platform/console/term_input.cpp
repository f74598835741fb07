// Terminal input bytes to key and mouse events.
#include "platform/console/term_input.h"

#include <array>

#include "platform/core/codepage.h"

namespace kob {
namespace {

// A buffered escape sequence this long or longer is dropped instead of being waited for.
constexpr size_t kMaxSequence = 64;

// Navigation keys: plain, Ctrl, Alt codes.
struct NavKey {
  int plain, ctrl, alt;
};
constexpr NavKey kUp{key::kUp, key::kCtrlUp, key::kAltUp};
constexpr NavKey kDown{key::kDown, key::kCtrlDown, key::kAltDown};
constexpr NavKey kRight{key::kRight, key::kCtrlRight, key::kAltRight};
constexpr NavKey kLeft{key::kLeft, key::kCtrlLeft, key::kAltLeft};
constexpr NavKey kHome{key::kHome, key::kCtrlHome, key::kAltHome};
constexpr NavKey kEnd{key::kEnd, key::kCtrlEnd, key::kAltEnd};
constexpr NavKey kPgUp{key::kPgUp, key::kCtrlPgUp, key::kAltPgUp};
constexpr NavKey kPgDn{key::kPgDn, key::kCtrlPgDn, key::kAltPgDn};
constexpr NavKey kIns{key::kIns, key::kCtrlIns, key::kAltIns};
constexpr NavKey kDel{key::kDel, key::kCtrlDel, key::kAltDel};

KeyEvent nav(const NavKey& k, uint8_t mods) {
  // Ctrl wins over Alt. Shift alone keeps the plain code, with Shift carried in mods.
  int code = (mods & key::kCtrl) ? k.ctrl : (mods & key::kAlt) ? k.alt : k.plain;
  return KeyEvent{code, mods};
}

KeyEvent fkey(int n, uint8_t mods) { return KeyEvent{key::functionKey(n, mods), mods}; }

// The arrows, Home, End and F1-F4 that CSI and SS3 sequences end with the
// same letter; false for any other final byte.
bool cursorOrF1toF4(char final, uint8_t mods, std::vector<KeyEvent>& out) {
  switch (final) {
    case 'A': out.push_back(nav(kUp, mods)); return true;
    case 'B': out.push_back(nav(kDown, mods)); return true;
    case 'C': out.push_back(nav(kRight, mods)); return true;
    case 'D': out.push_back(nav(kLeft, mods)); return true;
    case 'H': out.push_back(nav(kHome, mods)); return true;
    case 'F': out.push_back(nav(kEnd, mods)); return true;
    // P..S give F1..F4; for example 'R' - 'P' + 1 = 3.
    case 'P': case 'Q': case 'R': case 'S': out.push_back(fkey(final - 'P' + 1, mods)); return true;
    default: return false;
  }
}

// The modifier bits of an xterm modifier parameter (1 + bits: 1 Shift,
// 2 Alt, 4 Ctrl, 8 Meta).
uint8_t xtermMods(int param) {
  // An absent parameter (-1), 0 or 1 means no modifiers. For example, 5 gives m = 4, which is
  // Ctrl, and 3 gives m = 2, which is Alt.
  if (param <= 1) return 0;
  int m = param - 1;
  uint8_t mods = 0;
  if (m & 1) mods |= key::kShift;
  if (m & 2) mods |= key::kAlt;
  if (m & 4) mods |= key::kCtrl;
  // Meta is folded into Alt.
  if (m & 8) mods |= key::kAlt;
  return mods;
}

// The event of one character typed with the given modifiers.
bool charEvent(char32_t cp, uint8_t mods, KeyEvent& ev) {
  const bool alt = mods & key::kAlt;
  switch (cp) {
    case 0x0D: ev = {alt ? key::kAltEnter : key::kEnter, mods}; return true;
    // LF is reported as Ctrl+Enter, and 0x08 below as Ctrl+Backspace, with Ctrl added to mods;
    // 0x7F is plain Backspace.
    case 0x0A: ev = {key::kCtrlEnter, static_cast<uint8_t>(mods | key::kCtrl)}; return true;
    case 0x09:
      ev = {(mods & key::kShift) ? key::kShiftTab : (mods & key::kCtrl) ? key::kCtrlTab : key::kTab, mods};
      return true;
    case 0x7F: ev = {alt ? key::kAltBackspace : key::kBackspace, mods}; return true;
    case 0x08: ev = {key::kCtrlBackspace, static_cast<uint8_t>(mods | key::kCtrl)}; return true;
    case 0x1B: ev = {key::kEsc, mods}; return true;
    // NUL produces no event.
    case 0x00: return false;
    default: break;
  }
  // Any other control byte keeps its own value as the code, with Ctrl added; for example 0x01
  // stays 1.
  if (cp < 0x20) {
    ev = {static_cast<int>(cp), static_cast<uint8_t>(mods | key::kCtrl)};
    return true;
  }
  if (cp < 0x80) {
    char c = static_cast<char>(cp);
    // When ctrlLetter gives 0, the character falls through to the Alt mapping or to its plain
    // code.
    if (mods & key::kCtrl) {
      if (int k = key::ctrlLetter(c)) {
        ev = {k, mods};
        return true;
      }
    }
    if (alt) {
      int k = (c >= '0' && c <= '9') ? key::altDigit(c) : key::altChar(c);
      if (k) {
        ev = {k, mods};
        return true;
      }
    }
    ev = {static_cast<int>(cp), mods};
    return true;
  }
  // Characters beyond ASCII become their Windows-1252 byte, or the nearest one; 0 means there is
  // none, and the code point is kept in lost.
  unsigned char b = cp1252::closestByte(cp);
  if (b == 0) {  // no such character in the program's code page, nor a close one
    ev = {key::kLostChar, mods};
    ev.lost = cp;
    return true;
  }
  ev = {b, mods};
  return true;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t utf8Length(unsigned char lead) {
  // Continuation bytes (0x80..0xBF) and leads from 0xF8 up count as single bytes.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

}  // namespace

// Bytes join whatever an earlier call left unfinished. parseOne moves only its copy of pos, so an
// incomplete sequence stays at the front of buf_ for the next feed.
std::vector<KeyEvent> TermInput::feed(std::string_view bytes, int64_t nowMs) {
  buf_.append(bytes);
  std::vector<KeyEvent> out;
  size_t pos = 0;
  while (pos < buf_.size()) {
    size_t at = pos;
    if (parseOne(at, out, nowMs, false) == Result::kIncomplete) break;
    pos = at;
  }
  buf_.erase(0, pos);
  return out;
}

std::vector<KeyEvent> TermInput::flush(int64_t nowMs) {
  std::vector<KeyEvent> out;
  size_t pos = 0;
  while (pos < buf_.size()) {
    size_t at = pos;
    // Stopping when nothing was consumed keeps the loop finite. Whatever is still left is
    // discarded by the clear below.
    if (parseOne(at, out, nowMs, true) == Result::kIncomplete || at == pos) break;
    pos = at;
  }
  buf_.clear();
  return out;
}

TermInput::Result TermInput::parseOne(size_t& pos, std::vector<KeyEvent>& out, int64_t nowMs, bool final) {
  const size_t start = pos;
  // Anything but Esc is decoded as a typed character.
  if (static_cast<unsigned char>(buf_[pos]) != 0x1B) return textChar(pos, out, false, final);
  // A lone Esc may still start a sequence, so feed waits; only flush reports it as the Esc key.
  if (pos + 1 >= buf_.size()) {
    if (!final) return Result::kIncomplete;
    out.push_back(KeyEvent{key::kEsc});
    pos += 1;
    return Result::kDone;
  }
  char next = buf_[pos + 1];
  bool alt = false;
  size_t lead = pos + 1;
  if (next == 0x1B) {
    // Esc Esc [ ... : some terminals send Alt+key as Esc + the key's sequence.
    if (pos + 2 >= buf_.size()) {
      if (!final) return Result::kIncomplete;
      out.push_back(KeyEvent{key::kEsc});
      pos += 1;
      return Result::kDone;
    }
    // When Esc Esc is not followed by [ or O, the first Esc is reported alone, and the second is
    // parsed in the next round.
    if (buf_[pos + 2] != '[' && buf_[pos + 2] != 'O') {
      out.push_back(KeyEvent{key::kEsc});
      pos += 1;
      return Result::kDone;
    }
    alt = true;
    lead = pos + 2;
    next = buf_[lead];
  }
  if (next == '[' || next == 'O') {
    size_t p = lead + 1;
    if (p >= buf_.size()) {
      if (!final) return Result::kIncomplete;
      // Esc [ or Esc O with nothing after: Alt+[ or Alt+O.
      pos = lead;
      return textChar(pos, out, true, final);
    }
    Result r = next == '[' ? parseCsi(start, p, out, nowMs, alt) : parseSs3(start, p, out, alt);
    if (r == Result::kIncomplete) {
      // The sequence is waited for only outside flush, and only while it is shorter than
      // kMaxSequence bytes from its Esc. Otherwise the whole rest of the buffer is consumed with
      // no event.
      if (!final && buf_.size() - start < kMaxSequence) return r;
      pos = buf_.size();  // a broken or endless sequence is dropped
      return Result::kDone;
    }
    pos = p;
    return Result::kDone;
  }
  // Esc followed by an ordinary character is that character with Alt; for example Esc x gives
  // Alt+x.
  pos = pos + 1;
  return textChar(pos, out, true, final);
}

TermInput::Result TermInput::textChar(size_t& pos, std::vector<KeyEvent>& out, bool alt, bool final) {
  unsigned char lead = static_cast<unsigned char>(buf_[pos]);
  size_t len = utf8Length(lead);
  if (pos + len > buf_.size()) {
    if (!final) return Result::kIncomplete;
    pos = buf_.size();
    return Result::kDone;
  }
  char32_t cp = lead;
  if (len > 1) {
    // The lead keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4. For example, C3 A9 gives (0x03
    // << 6) | 0x29 = 0xE9.
    cp = lead & (0x3F >> (len - 1));
    for (size_t i = 1; i < len; ++i) {
      unsigned char b = static_cast<unsigned char>(buf_[pos + i]);
      // Only the lead byte is consumed, with no event; the following byte is parsed again on its
      // own.
      if ((b & 0xC0) != 0x80) {  // broken sequence: skip the lead byte
        pos += 1;
        return Result::kDone;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
  }
  pos += len;
  KeyEvent ev;
  // When charEvent gives no event (NUL), the bytes are still consumed.
  if (charEvent(cp, alt ? key::kAlt : 0, ev)) out.push_back(ev);
  return Result::kDone;
}

TermInput::Result TermInput::parseCsi(size_t, size_t& pos, std::vector<KeyEvent>& out, int64_t nowMs, bool alt) {
  // Linux console function keys: Esc [ [ A .. E.
  if (buf_[pos] == '[') {
    if (pos + 1 >= buf_.size()) return Result::kIncomplete;
    char f = buf_[pos + 1];
    pos += 2;
    if (f >= 'A' && f <= 'E') out.push_back(fkey(f - 'A' + 1, alt ? key::kAlt : 0));
    return Result::kDone;
  }
  const size_t paramStart = pos;
  // Parameter and intermediate bytes (0x20..0x3F) run up to the final byte.
  while (pos < buf_.size() && static_cast<unsigned char>(buf_[pos]) >= 0x20 &&
         static_cast<unsigned char>(buf_[pos]) <= 0x3F)
    ++pos;
  if (pos >= buf_.size()) return Result::kIncomplete;
  const char final = buf_[pos];
  std::string_view params(buf_.data() + paramStart, pos - paramStart);
  ++pos;
  // A final byte outside 0x40..0x7E, control bytes included, ends the sequence with no event.
  if (final < 0x40 || final > 0x7E) return Result::kDone;  // not a sequence: dropped
  bool sgrMouse = !params.empty() && params[0] == '<';
  if (sgrMouse) params.remove_prefix(1);
  // At most four parameters are kept, with -1 for an empty one; count still counts any extras.
  std::array<int, 4> p{-1, -1, -1, -1};
  size_t count = 0;
  int cur = -1;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
      if (cur > 100000) cur = 100000;
    } else if (c == ';') {
      if (count < p.size()) p[count] = cur;
      ++count;
      cur = -1;
    } else {
      // Parameter characters other than digits and ';', such as '?' or ':', end the sequence with
      // no event.
      return Result::kDone;  // private sequences we do not use
    }
  }
  if (count < p.size()) p[count] = cur;
  ++count;
  if (sgrMouse) {
    // SGR mouse reports are Esc [ < button ; x ; y, then M for press or m for release. Exactly
    // three parameters are needed, with 1-based coordinates.
    if ((final == 'M' || final == 'm') && count == 3 && p[0] >= 0 && p[1] > 0 && p[2] > 0)
      mouseEvent(p[0], p[1], p[2], final == 'M', out, nowMs);
    return Result::kDone;
  }
  // The second parameter carries the modifiers; for example Esc [ 1 ; 5 A gives Ctrl+Up.
  uint8_t mods = xtermMods(p[1]);
  if (alt) mods |= key::kAlt;
  if (cursorOrF1toF4(final, mods, out)) return Result::kDone;
  switch (final) {
    // Shift is added to mods, because the sequence itself implies Shift.
    case 'Z': out.push_back(KeyEvent{key::kShiftTab, static_cast<uint8_t>(mods | key::kShift)}); break;
    case 'u': {  // Esc [ code ; mod u
      KeyEvent ev;
      if (p[0] > 0 && charEvent(static_cast<char32_t>(p[0]), mods, ev)) out.push_back(ev);
      break;
    }
    case '~': {
      switch (p[0]) {
        case 1: case 7: out.push_back(nav(kHome, mods)); break;
        case 2: out.push_back(nav(kIns, mods)); break;
        case 3: out.push_back(nav(kDel, mods)); break;
        case 4: case 8: out.push_back(nav(kEnd, mods)); break;
        case 5: out.push_back(nav(kPgUp, mods)); break;
        case 6: out.push_back(nav(kPgDn, mods)); break;
        // The codes are not contiguous: 11..15 give F1..F5, 17..21 give F6..F10, and 23..24 give
        // F11..F12. For example, 19 - 11 = 8, which is F8.
        case 11: case 12: case 13: case 14: case 15: out.push_back(fkey(p[0] - 10, mods)); break;
        case 17: case 18: case 19: case 20: case 21: out.push_back(fkey(p[0] - 11, mods)); break;
        case 23: case 24: out.push_back(fkey(p[0] - 12, mods)); break;
        case 27: {  // Esc [ 27 ; mod ; code ~
          KeyEvent ev;
          if (p[2] > 0 && charEvent(static_cast<char32_t>(p[2]), mods, ev)) out.push_back(ev);
          break;
        }
        default: break;  // bracketed paste markers and others
      }
      break;
    }
    default: break;  // focus reports and others
  }
  return Result::kDone;
}

TermInput::Result TermInput::parseSs3(size_t, size_t& pos, std::vector<KeyEvent>& out, bool alt) {
  int modParam = 0;
  while (pos < buf_.size() && buf_[pos] >= '0' && buf_[pos] <= '9') modParam = modParam * 10 + (buf_[pos++] - '0');
  if (pos >= buf_.size()) return Result::kIncomplete;
  char f = buf_[pos++];
  uint8_t mods = xtermMods(modParam);
  if (alt) mods |= key::kAlt;
  // Esc O M, the keypad Enter, is reported as Enter.
  if (!cursorOrF1toF4(f, mods, out) && f == 'M') out.push_back(KeyEvent{key::kEnter, mods});
  return Result::kDone;
}

void TermInput::mouseEvent(int b, int x, int y, bool press, std::vector<KeyEvent>& out, int64_t nowMs) {
  uint8_t mods = 0;
  // Button bits 4, 8 and 16 become Shift, Alt and Ctrl; the 1-based coordinates become 0-based row
  // and column.
  if (b & 4) mods |= key::kShift;
  if (b & 8) mods |= key::kAlt;
  if (b & 16) mods |= key::kCtrl;
  const int row = y - 1, col = x - 1;
  const int button = b & 3;
  // Bit 64 marks the wheel. Only a press with low bits 0 or 1 produces an event: 64 is forward and
  // 65 is backward.
  if (b & 64) {
    if (press && button <= 1) out.push_back(KeyEvent{button == 0 ? key::kWheelForward : key::kWheelBackward, mods, row, col});
    return;
  }
  // Bit 32 marks motion, reported as a move whatever the button bits say.
  if (b & 32) {
    out.push_back(KeyEvent{key::kMouseMove, mods, row, col});
    return;
  }
  if (button == 3) return;  // release without a button: not sent in SGR mode
  static constexpr int kDownCode[3] = {key::kLeftDown, key::kMiddleDown, key::kRightDown};
  static constexpr int kUpCode[3] = {key::kLeftUp, key::kMiddleUp, key::kRightUp};
  static constexpr int kDoubleCode[3] = {key::kLeftDouble, key::kMiddleDouble, key::kRightDouble};
  if (!press) {
    out.push_back(KeyEvent{kUpCode[button], mods, row, col});
    return;
  }
  // A press is a double click when it uses the same button, lands on the same cell and comes
  // within kDoubleClickMs of the previous press; releases do not affect this. After a double,
  // lastButton_ becomes -1, so a third quick press is an ordinary down.
  bool isDouble = lastButton_ == button && lastRow_ == row && lastCol_ == col &&
                  nowMs - lastPressMs_ <= kDoubleClickMs;
  out.push_back(KeyEvent{isDouble ? kDoubleCode[button] : kDownCode[button], mods, row, col});
  lastButton_ = isDouble ? -1 : button;
  lastRow_ = row;
  lastCol_ = col;
  lastPressMs_ = nowMs;
}

}  // namespace kob
