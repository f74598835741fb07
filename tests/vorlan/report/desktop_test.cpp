// The desktop functions: the screen printed one line per row, the internet
// probe against a loopback listener, the opener and the browser started
// with their arguments intact (stand-ins on PATH record them), the default
// browser, and the folder chooser.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "graphic_fixture.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/os/desktop.h"
#include "vorlan/report/desktop_functions.h"
#include "vorlan/report/report.h"

namespace kob::report::test {
namespace {

using Clock = std::chrono::steady_clock;

// A listening socket on a loopback port, closed with the object.
class Listener {
 public:
  // Binding port 0 (a{} is all zero) lets the system choose a free loopback port; getsockname
  // reads back the chosen one. The results of these calls are not checked.
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { close(); }
  // Closing early makes the port refuse connections. fd_ becomes -1, so the destructor does not
  // close it twice.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class DesktopTest : public GraphicTest {
 protected:
  // A program on PATH that writes its arguments, one a line, to `log`.
  void standIn(const std::string& name, const std::string& extraLine = "") {
    // The script overwrites `<name>.log` with its arguments, then runs extraLine, which can print
    // the program's answer.
    fs::create_directories(dir / "bin");
    const fs::path script = dir / "bin" / name;
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + (dir / (name + ".log")).string() +
                                 "'\n" + extraLine + "\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", ((dir / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
  }
  std::string logOf(const std::string& name) { return readFile(dir / (name + ".log")); }
  void setting(const char* name, const std::string& value) { rt.settings().others[name] = Value::text(value); }
};

TEST_F(DesktopTest, IsInternetAnswersWithinTheTimeOut) {
  Listener open;
  setting("INTERNETHOST", "127.0.0.1");
  setting("INTERNETPORT", std::to_string(open.port()));
  // Answered while something listens; once closed, the refused connection must give false well
  // within the 1000 ms limit.
  EXPECT_TRUE(eval("VRL_ISINTERNET(1000)").asLogical());
  open.close();
  const auto start = Clock::now();
  EXPECT_FALSE(eval("VRL_ISINTERNET(1000)").asLogical());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
  // A .invalid name never resolves, so the probe fails on the lookup.
  setting("INTERNETHOST", "nome-che-non-esiste.invalid");
  EXPECT_FALSE(eval("VRL_ISINTERNET(500)").asLogical());
}

TEST_F(DesktopTest, TheOpenerGetsThePathAsOneArgument) {
  standIn("xdg-open");
  // A DISPLAY makes a desktop look present, so the opener is started.
  setenv("DISPLAY", ":99", 1);
  // Spaces, double quotes and an apostrophe: the log must be the whole path as a single line, so
  // no shell split it.
  const std::string path = (dir / "Fattura \"2024\" n. 1 dell'anno.pdf").string();
  std::string error;
  ASSERT_TRUE(os::Desktop::openWithDesktop(path, error)) << error;
  EXPECT_EQ(logOf("xdg-open"), path + "\n");
}

TEST_F(DesktopTest, WithoutADesktopTheUserIsToldWhereTheFileIs) {
  standIn("xdg-open");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string error;
  EXPECT_FALSE(os::Desktop::openWithDesktop("/tmp/out/registro.pdf", error));
  EXPECT_NE(error.find("/tmp/out/registro.pdf"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "xdg-open.log")) << "nothing started";
}

TEST_F(DesktopTest, TheDefaultBrowserFromTheSettingOrTheDesktop) {
  standIn("xdg-settings", "echo google-chrome.desktop");
  EXPECT_EQ(eval("VRL_GETDEFAULTBROWSER()").textCopy(), "google-chrome");
  EXPECT_EQ(logOf("xdg-settings"), "get\ndefault-web-browser\n");
  setting("BROWSER", "firefox");
  EXPECT_EQ(eval("VRL_GETDEFAULTBROWSER()").textCopy(), "firefox");
}

TEST_F(DesktopTest, HardcopyPrintsOneLinePerScreenRow) {
  useLayouts({{"hcopy", readFile(fs::path(KOB_SOURCE_DIR) / "resources/layouts/hcopy.lay")}});
  Screen& screen = rt.service<Console>().screen();
  screen.clear();
  screen.write(0, 0, "Prima riga dello schermo", 0x07);
  // The non-ASCII byte must come out in the file as the text of the expected line at lines[6].
  screen.write(5, 10, "Saldo \x80 1.234,00", 0x07);
  screen.write(screen.rows() - 1, 0, "Ultima riga", 0x07);
  for (int i = 0; i < 6; ++i) backend->key(key::kDown);  // "Crea file di testo"
  backend->key(key::kEnter);
  EXPECT_EQ(eval("HARDCOPY()").asNumber(), kDone);
  EXPECT_TRUE(backend->showed("Selezionare il tipo di report"));
  ASSERT_EQ(opened.size(), 1u);
  std::error_code ec;
  const std::string text = rt.service<files::FileSystem>().readAll(opened[0], ec).value_or("");  // a temporary file
  std::vector<std::string> lines;
  // Lines end in CRLF; lines[0] comes before the screen, so screen row r is lines[r + 1]: row 0 is
  // lines[1], row 5 lines[6], the last row lines[rows].
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_GE(lines.size(), static_cast<size_t>(screen.rows()) + 1) << opened[0] << ":\n" << text;
  EXPECT_EQ(lines[1].rfind("Prima riga dello schermo", 0), 0u) << text;
  // Trailing padding is trimmed; the ten spaces are the row's leading columns.
  EXPECT_EQ(std::string(trimRight(lines[6])), std::string(10, ' ') + "Saldo € 1.234,00") << text;
  EXPECT_EQ(lines[static_cast<size_t>(screen.rows())].rfind("Ultima riga", 0), 0u) << text;
}

TEST_F(DesktopTest, TheFolderChooserGivesTheFolderOrNothing) {
  backend->key(key::kEsc);
  // Esc cancels the chooser, which then gives empty text.
  EXPECT_EQ(eval("SHBROWSEFORFOLDER()").textCopy(), "");
  EXPECT_TRUE(backend->showed("Seleziona una cartella"));
  backend->key(key::kEnter);
  // Enter accepts the folder shown at the start, "/" here; the second argument replaces the
  // chooser's title.
  EXPECT_EQ(eval("SHBROWSEFORFOLDER(NIL, 'Cartella dati')").textCopy(), "/");
  EXPECT_TRUE(backend->showed("Cartella dati"));
}

}  // namespace
}  // namespace kob::report::test
