// The headless back end: scripted input, fake clock, frames kept in memory.
#include "platform/console/headless.h"

namespace kob {

// The message carries the dump, and screenDump() returns the dump alone for tests that inspect it.
InputExhausted::InputExhausted(std::string dump)
    : std::runtime_error("attesa di un tasto senza altri tasti nello script; schermo:\n" + dump),
      dump_(std::move(dump)) {}

void HeadlessBackend::key(int code, uint8_t mods) { script_.push_back(Step{KeyEvent{code, mods}}); }

void HeadlessBackend::keys(std::initializer_list<int> codes) {
  for (int c : codes) key(c);
}

// Each byte is widened through unsigned char, so byte 200 queues code 200, not a negative code.
void HeadlessBackend::text(std::string_view cp1252) {
  for (unsigned char c : cp1252) key(c);
}

void HeadlessBackend::mouse(int code, int row, int col, uint8_t mods) {
  script_.push_back(Step{KeyEvent{code, mods, row, col}});
}

void HeadlessBackend::event(const KeyEvent& ev) { script_.push_back(Step{ev}); }

// A pause of zero or less adds nothing; otherwise the step's event stays empty.
void HeadlessBackend::pause(int64_t ms) {
  if (ms > 0) script_.push_back(Step{KeyEvent{}, ms});
}

// Keeps a copy of the cells and counts the calls.
void HeadlessBackend::present(const Screen& screen) {
  frame_ = screen.cells();
  ++presents_;
}

// Pauses at the front use up the budget and advance the fake clock. With timeout 50 and a 120 ms
// pause, the clock gains 50, 70 stay, and the result is false. A later pump with 100 spends the 70
// and delivers the next event. A negative timeout spends every pause in full. At most one event is
// queued per call.
bool HeadlessBackend::pump(KeyQueue& queue, int timeoutMs, const Screen& screen) {
  int64_t budget = timeoutMs;  // negative: no limit
  while (!script_.empty() && script_.front().pauseMs > 0) {
    Step& p = script_.front();
    if (budget >= 0 && p.pauseMs > budget) {
      clock_.advance(budget);
      p.pauseMs -= budget;
      return false;
    }
    clock_.advance(p.pauseMs);
    if (budget >= 0) budget -= p.pauseMs;
    script_.pop_front();
  }
  // An empty script ends a wait without limit with the dump. A limited wait spends its whole
  // remaining budget; a timeout of 0 leaves the clock unchanged.
  if (script_.empty()) {
    if (timeoutMs < 0) throw InputExhausted(screen.dumpText());
    clock_.advance(budget);
    return false;
  }
  queue.push(script_.front().ev);
  script_.pop_front();
  return true;
}

}  // namespace kob
