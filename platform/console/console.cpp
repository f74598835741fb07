// The console service: screen, queue, hot keys, mouse position and back end.
#include "platform/console/console.h"

#include <algorithm>

#include "platform/console/terminal.h"
#include "platform/core/codepage.h"
#include "platform/lang/runtime.h"

namespace kob {

Console::Console(Runtime& rt) : rt_(rt) {
  auto headless = std::make_unique<HeadlessBackend>();
  headless_ = headless.get();
  backend_ = std::move(headless);
  screen_.setPresenter([this](const Screen& s) { backend_->present(s); });
}

Console::~Console() { screen_.setPresenter(nullptr); }

void Console::setBackend(std::unique_ptr<Backend> backend) {
  if (!backend) return;
  headless_ = dynamic_cast<HeadlessBackend*>(backend.get());
  backend_ = std::move(backend);
  screen_.refresh();
}

bool Console::useTerminal() {
  auto term = TerminalBackend::open();
  if (!term) return false;
  // The program's screen is 128 columns by as many rows as the terminal
  // has when it starts; later size changes only change what is visible.
  // (At most 255 rows: saved boxes keep their corners in one byte.)
  screen_.resize(std::clamp(term->terminalRows(), 1, 255), Screen::kDefaultCols);
  terminalCols_ = term->terminalCols();
  setBackend(std::move(term));
  return true;
}

int Console::eventMask() const {
  int m = mask_ ? mask_ : rt_.settings().eventMask;
  return m ? m : key::mask::kAll | key::mask::kWindow;
}

bool Console::allowed(const KeyEvent& ev) const { return (key::maskClass(ev.code) & eventMask()) != 0; }

std::optional<KeyEvent> Console::takeAllowed() {
  while (auto ev = queue_.poll()) {
    if (ev->isMouse()) setMousePos(ev->row, ev->col);
    if (allowed(*ev)) return ev;
  }
  return std::nullopt;
}

void Console::record(const KeyEvent& ev) { last_ = ev; }

KeyEvent Console::inkey(int timeoutMs) {
  Clock& clk = clock();
  const int64_t deadline = clk.nowMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (auto ev = takeAllowed()) {
      record(*ev);
      return *ev;
    }
    int wait = -1;
    if (timeoutMs == 0) {
      wait = 0;
    } else if (timeoutMs > 0) {
      int64_t left = deadline - clk.nowMs();
      if (left <= 0) break;
      wait = static_cast<int>(left);
    }
    bool got = backend_->pump(queue_, wait, screen_);
    if (!got && timeoutMs == 0) {
      if (auto ev = takeAllowed()) {
        record(*ev);
        return *ev;
      }
      break;
    }
  }
  return KeyEvent{};  // the last key stays what it was
}

std::optional<KeyEvent> Console::nextKey() {
  for (;;) {
    while (auto ev = queue_.peek()) {
      if (allowed(*ev)) return ev;
      queue_.poll();
      if (ev->isMouse()) setMousePos(ev->row, ev->col);
    }
    if (!backend_->pump(queue_, 0, screen_)) return std::nullopt;
  }
}

void Console::setMousePos(int row, int col) {
  if (row < 0 || col < 0) return;
  mouseRow_ = row;
  mouseCol_ = col;
}

void Console::setTitle(std::string_view cp1252) { backend_->setTitle(cp1252::toUtf8(cp1252)); }

bool Console::runHotKey(int code, Value* result) { return hotKeys_.run(rt_, code, result); }

}  // namespace kob
