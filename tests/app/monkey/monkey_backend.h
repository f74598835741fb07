// The headless back end of the key monkey. First it answers the screens of
// the start as a person does (year and company 001 in the company
// selection, a new system user, the administrator's login, the notices,
// No to the backup reminder) and throws MenuReached when the main menu is
// shown; then every wait for input gets a key drawn from the key set, and a
// timed wait now and then runs out instead. Every wait counts against the
// budget of waits and the time limit: past either, MonkeyDone is thrown,
// and thrown again at every later wait. The last keys typed are kept for
// the report of a failure.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/headless.h"
#include "platform/console/screen.h"
#include "tests/app/monkey/monkey_keys.h"

namespace kob::monkey {

// Thrown by the back end as the end of the scripted input, which every
// handler of the program lets pass (a key's guard included).
struct MenuReached : InputExhausted {
  MenuReached() : InputExhausted("main menu reached") {}
};
struct MonkeyDone : InputExhausted {
  MonkeyDone() : InputExhausted("keys used up") {}
};

class MonkeyBackend : public HeadlessBackend {
 public:
  struct Limits {
    long waits = 3000;     // waits for input answered with keys
    double seconds = 10;   // wall time of the typing
  };

  // `beat` receives the steady clock's count at every wait for input (the
  // watchdog of hangs reads it).
  MonkeyBackend(uint64_t seed, std::string year, std::atomic<int64_t>& beat)
      : dice_(seed), keys_(!narrowKeys()), year_(std::move(year)), beat_(beat) {
    const char* t = std::getenv("KOB_MONKEY_TRACE");
    trace_ = t && *t ? std::strtol(t, nullptr, 10) : 0;
  }

  void startTyping(const Limits& limits) {
    typing_ = true;
    limits_ = limits;
    waits_ = 0;
    clearScript();
    until_ = std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<long>(limits.seconds * 1e6));
  }

  // After the typing: Esc at every wait, a few times, so that what is left
  // of the run (the logout) ends.
  void startClosing() {
    closing_ = true;
    clearScript();
  }

  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    beat_ = std::chrono::steady_clock::now().time_since_epoch().count();
    if (closing_) {
      if (++closingWaits_ > 30) throw MonkeyDone{};
      queue.push(KeyEvent{key::kEsc, 0});
      return true;
    }
    if (!typing_) {
      if (scriptLeft() == 0) answerStart(screen);
      return HeadlessBackend::pump(queue, timeoutMs, screen);
    }
    if (waits_ >= limits_.waits || std::chrono::steady_clock::now() > until_) throw MonkeyDone{};
    ++waits_;
    if (trace_ > 0 && waits_ >= trace_)
      std::fprintf(stderr, "--- wait %ld, cursor %d,%d\n%s\n", waits_, screen.cursorRow(), screen.cursorCol(),
                   screen.dumpText().c_str());
    if (timeoutMs >= 0 && dice_.below(2) == 0) return HeadlessBackend::pump(queue, timeoutMs, screen);
    const std::vector<KeyEvent> evs = keys_.draw(dice_);
    last_.push_back(KeySet::name(evs));
    if (trace_ > 0 && waits_ >= trace_) std::fprintf(stderr, "key: %s\n", last_.back().c_str());
    if (last_.size() > 40) last_.pop_front();
    for (const KeyEvent& ev : evs) queue.push(ev);
    return true;
  }

  long waits() const { return waits_; }
  // KOB_MONKEY_KEYS=narrow: the key set from before it was widened.
  static bool narrowKeys() {
    const char* k = std::getenv("KOB_MONKEY_KEYS");
    return k && std::string(k) == "narrow";
  }
  std::string lastKeys() const {
    std::string s;
    for (const std::string& k : last_) s += k + " ";
    return s;
  }

 private:
  void answerStart(const Screen& screen) {
    const std::string s = screen.dumpText();
    if (++answers_ > 40) throw std::runtime_error("la partenza non arriva al menu principale:\n" + s);
    const auto shows = [&s](const char* t) { return s.find(t) != std::string::npos; };
    if (shows("Vuoi procedere con la copia degli archivi")) {
      text("N");
    } else if (shows("Accedi comunque?") || shows("impostazioni di installazione") || shows("Occorre abilitare")) {
      key(key::kEnter);
    } else if (shows("Inserire nuovo utente?")) {
      text("S");
    } else if (shows("Username:")) {
      key(key::ctrlLetter('Y'), key::kCtrl);
      text("ADMIN");
      key(key::kEnter);
      text("KOBADMIN");
      key(key::kF10);
    } else if (shows("Nome azienda")) {
      text(year_);
      key(key::kEnter);
      text("001");
      keys({key::kEnter, key::kF10});
    } else if (shows("Utente: ADMIN")) {
      throw MenuReached{};
    } else {
      throw std::runtime_error("schermo inatteso alla partenza:\n" + s);
    }
  }

  Dice dice_;
  KeySet keys_;
  std::string year_;
  bool typing_ = false;
  Limits limits_;
  long waits_ = 0;
  int answers_ = 0;
  std::chrono::steady_clock::time_point until_;
  std::deque<std::string> last_;  // the names of the last keys typed
  std::atomic<int64_t>& beat_;
  long trace_ = 0;  // from this wait on, the screen and the key of every wait go to stderr
  bool closing_ = false;
  int closingWaits_ = 0;
};

}  // namespace kob::monkey
