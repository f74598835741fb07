// The terminal back end: the screen shown on a terminal through escape
// sequences (alternate screen, 24-bit colour, SGR mouse with motion,
// function keys with modifiers), the keyboard read in raw mode with the
// signal keys off (Ctrl+C, Ctrl+Z, Ctrl+S reach the program as keys). The
// terminal is put back as it was on every way out: destruction, exit()
// (atexit) and fatal signals (restored, then the signal is raised again).
// A change of the terminal's size (SIGWINCH) repaints the screen, clipped to
// what fits.
//
// SIGTERM and SIGHUP (the terminal closed) ask for an orderly end instead:
// the next wait for input throws TerminalEnd, which unwinds to the process
// entry so that the run is ended as after "Esci" (the user logged out); a
// terminal whose input is gone throws it too.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/term_input.h"
#include "platform/console/term_renderer.h"
#include "platform/console/terminal_end.h"

namespace kob {

class TerminalBackend : public Backend {
 public:
  // On the given descriptors (input must be a terminal); nullptr when it is
  // not, or when another terminal back end is running.
  static std::unique_ptr<TerminalBackend> open(int inFd = 0, int outFd = 1);
  ~TerminalBackend() override;

  void present(const Screen& screen) override;
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override;
  Clock& clock() override { return clock_; }
  void beep() override;
  void setTitle(std::string_view utf8) override;

  // The terminal's size in cells, as last read.
  int terminalRows() const { return renderer_.terminalRows(); }
  int terminalCols() const { return renderer_.terminalCols(); }
  // Bytes written since the start.
  uint64_t bytesWritten() const { return written_; }

 private:
  TerminalBackend(int inFd, int outFd);
  bool start();
  void writeAll(const std::string& bytes);
  void checkResize(const Screen& screen);

  int in_;
  int out_;
  SteadyClock clock_;
  TermRenderer renderer_;
  TermInput input_;
  std::string outBuf_;
  uint64_t written_ = 0;
  bool started_ = false;
};

}  // namespace kob
