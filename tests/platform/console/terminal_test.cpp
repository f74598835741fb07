// The terminal back end on a pseudo-terminal: raw mode and the alternate
// screen on start, keys read through the parser, drawing, resizing, and the
// terminal put back on destruction, on exit() and on a fatal signal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console/terminal.h"

namespace kob {
namespace {

// The alternate screen left, then the title the terminal had put back.
const std::string kLeaveTail = "\x1b[?1049l\x1b[23;0t";

// A pseudo-terminal pair; the test plays the user on the master side.
struct Pty {
  int master = -1;
  int slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 128;
    ioctl(slave, TIOCSWINSZ, &ws);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  bool ok() const { return master >= 0 && slave >= 0; }
  // What the program wrote, waiting up to `ms` for the first bytes.
  std::string drain(int ms = 500) {
    std::string out;
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, out.empty() ? ms : 20) > 0) {
      char buf[8192];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  void type(const std::string& bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  tcflag_t lflag() const {
    termios t{};
    tcgetattr(slave, &t);
    return t.c_lflag;
  }
};

TEST(Terminal, RefusesWhatIsNotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(TerminalBackend::open(fds[0], fds[1]), nullptr);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(Terminal, RawModeKeysDrawingAndRestore) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const tcflag_t cooked = pty.lflag();
  ASSERT_TRUE(cooked & ICANON);
  {
    auto term = TerminalBackend::open(pty.slave, pty.slave);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(TerminalBackend::open(pty.slave, pty.slave), nullptr);  // one at a time
    EXPECT_EQ(pty.lflag() & (ICANON | ECHO | ISIG), 0u);
    std::string start = pty.drain();
    EXPECT_NE(start.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(start.find("\x1b[22;0t"), std::string::npos) << "the title is saved";
    EXPECT_NE(start.find("\x1b[?1006h"), std::string::npos);

    Screen s(30, 128);
    s.write(2, 3, "Prima nota", 0x1F);
    term->present(s);
    std::string drawn = pty.drain();
    EXPECT_NE(drawn.find("Prima nota"), std::string::npos);
    EXPECT_EQ(term->bytesWritten(), drawn.size());

    KeyQueue q;
    pty.type("\x1b[1;5P\x03\x1b[<0;5;3M");
    for (int i = 0; i < 10 && q.size() < 3; ++i) term->pump(q, 1000, s);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q.poll()->code, key::kCtrlF1);
    KeyEvent ctrlC = *q.poll();  // Ctrl+C is a key, not a signal
    EXPECT_EQ(ctrlC.code, 3);
    EXPECT_TRUE(ctrlC.ctrl());
    EXPECT_EQ(*q.poll(), (KeyEvent{key::kLeftDown, 0, 2, 4}));

    pty.type("\x1b");  // a lone Esc becomes the key after a short quiet time
    for (int i = 0; i < 10 && q.empty(); ++i) term->pump(q, 1000, s);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q.poll()->code, key::kEsc);

    EXPECT_FALSE(term->pump(q, 30, s));  // nothing typed: the time-out ends the wait

    // A resize repaints everything at the new size.
    winsize ws{};
    ws.ws_row = 10;
    ws.ws_col = 40;
    ioctl(pty.slave, TIOCSWINSZ, &ws);
    raise(SIGWINCH);
    term->pump(q, 0, s);
    std::string repaint = pty.drain();
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(repaint.find("\x1b[11;"), std::string::npos);  // nothing below row 10
  }
  std::string leave = pty.drain();
  EXPECT_NE(leave.find(kLeaveTail), std::string::npos);
  EXPECT_EQ(pty.lflag(), cooked);
}

// Runs `body` in a child that holds the terminal; returns the child's wait
// status. The child is killed if it outlives the bound.
int inChild(Pty& pty, void (*body)()) {
  pid_t pid = fork();
  if (pid == 0) {
    auto term = TerminalBackend::open(pty.slave, pty.slave);
    if (!term) _exit(99);
    body();
    _exit(98);
  }
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(Terminal, RestoredOnExitAndOnFatalSignals) {
  struct Case {
    const char* name;
    void (*body)();
    int signal;  // 0: normal exit
  };
  const Case cases[] = {
      {"exit", [] { std::exit(0); }, 0},
      {"SIGQUIT", [] { raise(SIGQUIT); }, SIGQUIT},
      {"SIGSEGV", [] { raise(SIGSEGV); }, SIGSEGV},
      {"abort", [] { std::abort(); }, SIGABRT},
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const tcflag_t cooked = pty.lflag();
    int status = inChild(pty, c.body);
    if (c.signal) {
      EXPECT_TRUE(WIFSIGNALED(status)) << c.name << " " << status;
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
      }
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " " << status;
    }
    std::string out = pty.drain();
    EXPECT_NE(out.find(kLeaveTail), std::string::npos) << c.name;
    EXPECT_EQ(pty.lflag(), cooked) << c.name;
  }
}

// SIGTERM and SIGHUP ask for an orderly end: the process goes on, the next
// wait for input throws TerminalEnd, and the terminal is put back when the
// back end goes.
TEST(Terminal, EndSignalsEndTheNextWait) {
  for (int sig : {SIGTERM, SIGHUP}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const tcflag_t cooked = pty.lflag();
    pid_t pid = fork();
    if (pid == 0) {
      int code = 97;
      {
        auto term = TerminalBackend::open(pty.slave, pty.slave);
        if (!term) _exit(99);
        raise(sig);
        Screen screen(24, 80);
        KeyQueue queue;
        try {
          term->pump(queue, 5000, screen);
          code = 96;
        } catch (const TerminalEnd& e) {
          code = e.signal() == sig ? 0 : 95;
        }
      }
      _exit(code);
    }
    int status = -1;
    for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) != pid; ++i) usleep(10000);
    if (!WIFEXITED(status)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sig << " " << status;
    EXPECT_NE(pty.drain().find(kLeaveTail), std::string::npos) << sig;
    EXPECT_EQ(pty.lflag(), cooked) << sig;
  }
}

}  // namespace
}  // namespace kob
