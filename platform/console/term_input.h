// Turns the bytes a terminal sends into key and mouse events: UTF-8 text
// (as Windows-1252 character codes; a character the code page lacks becomes
// its closest plain letter, or a kLostChar event naming it), control keys, xterm sequences for
// cursor, editing and function keys with modifiers (CSI 1;<mod>X and
// CSI <n>;<mod>~, SS3), Shift+Tab, Alt as an Esc prefix, and SGR (1006)
// mouse reports with buttons, wheel, motion and modifiers; double clicks
// are recognised by time and place. A lone Esc is only known to be the Esc
// key when no more bytes follow: the caller calls flush() after a short
// quiet time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/keys.h"

namespace kob {

class TermInput {
 public:
  static constexpr int kDoubleClickMs = 400;

  // Parses `bytes` received at `nowMs`; returns the complete events. An
  // incomplete sequence at the end is kept for the next call.
  std::vector<KeyEvent> feed(std::string_view bytes, int64_t nowMs = 0);
  // Whether bytes of an unfinished sequence are held back.
  bool pending() const { return !buf_.empty(); }
  // Ends what is held back: a lone Esc becomes the Esc key, Esc + byte an
  // Alt key, any other unfinished sequence is dropped.
  std::vector<KeyEvent> flush(int64_t nowMs = 0);

 private:
  enum class Result { kDone, kIncomplete };
  Result parseOne(size_t& pos, std::vector<KeyEvent>& out, int64_t nowMs, bool final);
  Result parseCsi(size_t start, size_t& pos, std::vector<KeyEvent>& out, int64_t nowMs, bool alt);
  Result parseSs3(size_t start, size_t& pos, std::vector<KeyEvent>& out, bool alt);
  void mouseEvent(int b, int x, int y, bool press, std::vector<KeyEvent>& out, int64_t nowMs);
  Result textChar(size_t& pos, std::vector<KeyEvent>& out, bool alt, bool final);

  std::string buf_;
  // Last button press, for double clicks.
  int lastButton_ = -1;
  int lastRow_ = -1;
  int lastCol_ = -1;
  int64_t lastPressMs_ = 0;
};

}  // namespace kob
