// The terminal back end: raw mode, alternate screen, rendering, input, and
// putting the terminal back on every way out.
#include "platform/console/terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kob {
namespace {

// Written once by start(); kLeave undoes each of these settings.
constexpr char kEnter[] =
    "\x1b[22;0t"    // the terminal's title saved, put back at the end
    "\x1b[?1049h"   // alternate screen
    "\x1b[?7l"      // no autowrap
    "\x1b[?25l"     // cursor hidden
    "\x1b[?1003h"   // mouse: buttons and all motion
    "\x1b[?1006h";  // SGR mouse reports
// Resets attributes, turns mouse reports off, turns autowrap back on, restores the default cursor
// shape and visibility, leaves the alternate screen and pops the title saved by kEnter. It is a
// constant array so that a signal handler can write it without allocating.
constexpr char kLeave[] =
    "\x1b[0m\x1b[?1003l\x1b[?1006l\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[23;0t";

// With ISIG off, the keyboard no longer sends SIGINT or SIGQUIT, so these arrive only from outside
// the terminal; they are handled like crashes.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGINT, SIGQUIT};
// Signals that ask for an orderly end at the next wait for input.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
constexpr int kEndCount = sizeof(kEndSignals) / sizeof(kEndSignals[0]);
constexpr int kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
// A quiet time after a lone Esc that makes it the Esc key.
constexpr int kEscWaitMs = 30;

// What the signal and exit handlers need to put the terminal back. Signal
// handlers can reach nothing but static storage, so this is the one piece
// of process-wide state the console keeps outside the Runtime; only one
// terminal back end runs at a time.
struct TerminalGuard {
  // Read by the handlers. restoreTerminal clears it before writing, so the destructor, atexit and
  // a signal together restore the terminal only once.
  volatile sig_atomic_t active = 0;
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  // Self-pipe: the SIGWINCH and end-signal handlers write one byte to it, and this wakes the poll
  // in pump.
  int wakePipe[2] = {-1, -1};
  struct sigaction oldFatal[kSignalCount];
  struct sigaction oldEnd[kEndCount];
  struct sigaction oldWinch;
  // Only the first end signal is kept.
  volatile sig_atomic_t endSignal = 0;
  // atexit runs once per process, even when the back end is opened again.
  bool atexitDone = false;
};
TerminalGuard guard;

// Loops over partial writes and retries on EINTR. It stops silently on any other error or on a
// zero-byte write.
void writeRaw(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: only write(2) and tcsetattr(3).
void restoreTerminal() {
  if (!guard.active) return;
  guard.active = 0;
  writeRaw(guard.outFd, kLeave, sizeof(kLeave) - 1);
  // TCSAFLUSH also drops input that has not been read yet.
  tcsetattr(guard.inFd, TCSAFLUSH, &guard.saved);
}

// SA_NODEFER lets the re-raised signal be delivered inside this handler, so that, with SIG_DFL
// restored, the default action (ending the process, core dump) takes place.
void onFatalSignal(int sig) {
  int saved = errno;
  restoreTerminal();
  signal(sig, SIG_DFL);
  errno = saved;
  raise(sig);
}

void onWinch(int) {
  int saved = errno;
  char b = 1;
  // The write end is non-blocking; when the pipe is full the byte is dropped, but the bytes
  // already waiting still wake the poll.
  if (guard.wakePipe[1] >= 0) (void)!::write(guard.wakePipe[1], &b, 1);
  errno = saved;
}

void onEndSignal(int sig) {
  int saved = errno;
  if (!guard.endSignal) guard.endSignal = sig;
  char b = 2;
  if (guard.wakePipe[1] >= 0) (void)!::write(guard.wakePipe[1], &b, 1);
  errno = saved;
}

void onExit() { restoreTerminal(); }

void installHandlers() {
  struct sigaction sa{};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  // Handlers are saved in guard.old* so that removeHandlers can put back what the program had
  // before.
  sa.sa_flags = SA_NODEFER;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &sa, &guard.oldFatal[i]);
  struct sigaction ea{};
  ea.sa_handler = onEndSignal;
  sigemptyset(&ea.sa_mask);
  ea.sa_flags = SA_RESTART;
  for (int i = 0; i < kEndCount; ++i) sigaction(kEndSignals[i], &ea, &guard.oldEnd[i]);
  struct sigaction wa{};
  wa.sa_handler = onWinch;
  sigemptyset(&wa.sa_mask);
  wa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &wa, &guard.oldWinch);
  if (!guard.atexitDone) {
    std::atexit(onExit);
    guard.atexitDone = true;
  }
}

void removeHandlers() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &guard.oldFatal[i], nullptr);
  for (int i = 0; i < kEndCount; ++i) sigaction(kEndSignals[i], &guard.oldEnd[i], nullptr);
  sigaction(SIGWINCH, &guard.oldWinch, nullptr);
}

void closeWakePipe() {
  for (int& fd : guard.wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// Falls back to 24 x 80 when the ioctl fails or reports a zero size.
void terminalSize(int fd, int& rows, int& cols) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    rows = 24;
    cols = 80;
  }
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(int inFd, int outFd) {
  if (!isatty(inFd) || guard.active) return nullptr;
  std::unique_ptr<TerminalBackend> t(new TerminalBackend(inFd, outFd));
  if (!t->start()) return nullptr;
  return t;
}

TerminalBackend::TerminalBackend(int inFd, int outFd) : in_(inFd), out_(outFd) {}

bool TerminalBackend::start() {
  // The settings are saved first, since every restore path sets them back.
  if (tcgetattr(in_, &guard.saved) != 0) return false;
  if (pipe(guard.wakePipe) != 0) return false;
  // Non-blocking, so that a handler never blocks on a full pipe and the drain loop in checkResize
  // ends when the pipe is empty.
  for (int fd : guard.wakePipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  termios raw = guard.saved;
  // ICRNL off makes Enter arrive as CR; IXON and IXOFF off pass Ctrl+S and Ctrl+Q as keys; ISTRIP
  // off keeps all 8 bits for UTF-8.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | IXOFF);
  // Without OPOST, "\n" is no longer turned into CR LF on output.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // A read returns at once with whatever is there; the waiting is done by poll in pump.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  guard.inFd = in_;
  guard.outFd = out_;
  // Handlers and the active flag are set before raw mode, so a signal that arrives right after
  // tcsetattr still restores the terminal; on failure all of it is undone.
  installHandlers();
  guard.active = 1;
  if (tcsetattr(in_, TCSAFLUSH, &raw) != 0) {
    guard.active = 0;
    removeHandlers();
    closeWakePipe();
    return false;
  }
  writeRaw(out_, kEnter, sizeof(kEnter) - 1);
  int rows, cols;
  terminalSize(out_, rows, cols);
  renderer_.setTerminalSize(rows, cols);
  started_ = true;
  return true;
}

// Restores the terminal before removing the handlers, so a signal that arrives between the two
// steps still finds a restored terminal.
TerminalBackend::~TerminalBackend() {
  if (!started_) return;
  restoreTerminal();
  removeHandlers();
  closeWakePipe();
}

void TerminalBackend::writeAll(const std::string& bytes) {
  writeRaw(out_, bytes.data(), bytes.size());
  written_ += bytes.size();
}

void TerminalBackend::present(const Screen& screen) {
  outBuf_.clear();
  renderer_.render(screen, outBuf_);
  if (!outBuf_.empty()) writeAll(outBuf_);
}

// Drains all wake bytes, including the ones written by end signals (endSignal is checked on its
// own), then rereads the size and repaints everything.
void TerminalBackend::checkResize(const Screen& screen) {
  char drain[64];
  while (::read(guard.wakePipe[0], drain, sizeof drain) > 0) {
  }
  int rows, cols;
  terminalSize(out_, rows, cols);
  renderer_.setTerminalSize(rows, cols);
  renderer_.invalidate();
  present(screen);
}

// A negative timeout waits for input with no limit. While a sequence is held back, each wait lasts
// at most kEscWaitMs, and a wait that times out flushes it. For example, a lone Esc is held by
// feed, the next poll returns 0 after 30 ms, and flush gives the Esc key.
bool TerminalBackend::pump(KeyQueue& queue, int timeoutMs, const Screen& screen) {
  const int64_t deadline = clock_.nowMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (guard.endSignal) throw TerminalEnd(guard.endSignal);
    int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - clock_.nowMs()));
    if (input_.pending()) wait = wait < 0 ? kEscWaitMs : std::min(wait, kEscWaitMs);
    pollfd fds[2] = {{in_, POLLIN, 0}, {guard.wakePipe[0], POLLIN, 0}};
    int n = ::poll(fds, 2, wait);
    if (n < 0 && errno != EINTR) throw std::runtime_error("lettura dal terminale non riuscita");
    if (guard.endSignal) throw TerminalEnd(guard.endSignal);
    if (n > 0 && (fds[1].revents & POLLIN)) checkResize(screen);
    std::vector<KeyEvent> events;
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[4096];
      ssize_t got = ::read(in_, buf, sizeof buf);
      // End of file or a hard read error counts as a hangup.
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) throw TerminalEnd(SIGHUP);
      if (got > 0) events = input_.feed(std::string_view(buf, static_cast<size_t>(got)), clock_.nowMs());
    } else if (n == 0 && input_.pending()) {
      events = input_.flush(clock_.nowMs());
    }
    for (const KeyEvent& ev : events) queue.push(ev);
    if (!events.empty()) return true;
    // With input held back the loop continues past the deadline, so the held bytes are flushed
    // first.
    if (timeoutMs >= 0 && clock_.nowMs() >= deadline && !input_.pending()) return false;
  }
}

void TerminalBackend::beep() { writeAll("\a"); }

// OSC 2 ended by BEL. Control bytes and DEL are dropped, so the title cannot end the sequence
// early; bytes 0x80 and above (UTF-8) pass through.
void TerminalBackend::setTitle(std::string_view utf8) {
  std::string seq = "\x1b]2;";
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) seq.push_back(c);
  seq += "\a";
  writeAll(seq);
}

}  // namespace kob
