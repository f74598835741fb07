// The headless back end: the screen stays in memory, input comes from a
// script of keys, texts, mouse events and pauses, and time is a fake clock.
// A wait without a time-out when the script is empty throws InputExhausted
// carrying the screen dump at once: a test never hangs waiting for a key.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/backend.h"

namespace kob {

class InputExhausted : public std::runtime_error {
 public:
  explicit InputExhausted(std::string dump);
  const std::string& screenDump() const { return dump_; }

 private:
  std::string dump_;
};

class HeadlessBackend : public Backend {
 public:
  // Script. Events are delivered in order, one per pump.
  void key(int code, uint8_t mods = 0);
  void keys(std::initializer_list<int> codes);
  void text(std::string_view cp1252);  // one key per byte
  void mouse(int code, int row, int col, uint8_t mods = 0);
  void event(const KeyEvent& ev);
  // The next event comes `ms` later on the fake clock: a wait shorter than
  // that runs out first.
  void pause(int64_t ms);
  size_t scriptLeft() const { return script_.size(); }
  void clearScript() { script_.clear(); }

  // What was shown.
  int presentCount() const { return presents_; }
  const std::vector<Cell>& lastFrame() const { return frame_; }
  int beeps() const { return beeps_; }
  const std::string& title() const { return title_; }

  FakeClock& fakeClock() { return clock_; }

  void present(const Screen& screen) override;
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override;
  Clock& clock() override { return clock_; }
  void beep() override { ++beeps_; }
  void setTitle(std::string_view utf8) override { title_ = utf8; }

 private:
  struct Step {
    KeyEvent ev;
    int64_t pauseMs = 0;  // a pause step when > 0
  };
  std::deque<Step> script_;
  FakeClock clock_;
  std::vector<Cell> frame_;
  int presents_ = 0;
  int beeps_ = 0;
  std::string title_;
};

}  // namespace kob
