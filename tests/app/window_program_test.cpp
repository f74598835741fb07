// The program in its own window on a virtual desktop of 1920 x 1080: the
// window it opens by itself when a display is named (1920 x 1050, cells of
// 15 x 30, 35 rows), keys typed into it from outside reaching the company
// selection and the login forms, its Ctrl+F1 picture against a capture of
// the X screen, Alt+Enter, the close box answered with a message while the
// program goes on; and the colours chosen with clicks in the colour editor,
// stored, and shown at the next start. What the window shows is read back
// from captures of the display (straight from the X server where the tests
// have the X client library, else through ImageMagick); every wait is
// bounded. Skipped without Xvfb and the X tools, except under CI, where
// that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "demo_login.h"
#include "platform/console/window_backend.h"
#include "vorlan/forms/colour_sample.h"
#include "tests/support/process_idle.h"
#include "tests/support/window_text.h"
#include "tests/support/x11_capture.h"
#include "tests/support/x11_close.h"
#include "tests/support/xvfb_display.h"

namespace kob::app {
namespace {

using Picture = WindowBackend::Picture;
namespace fs = std::filesystem;

constexpr int kWait = 60;  // seconds a step; the program runs under the sanitizers
// A blank cell in slot 1 after the login: the padding before "Utente: ADMIN",
// right-aligned in the last 28 columns of the last row.
constexpr int kBlankRow = 34, kBlankCol = 104;
const char* const kClosed = "Utilizzare 'Esci' dal menu principale";

// Everything the tests read on the screen.
const std::vector<std::string> kTexts = {
    "Nome azienda",           "Inserire nuovo utente?", "Occorre abilitare",  "Username:",
    "Accedi comunque?",       "impostazioni di installazione",               "Vuoi procedere con la copia",
    "Utente: ADMIN",          "Movimenti",              "Ripristino valori di default",
    "Messaggio della voce di menu selezionata",        "Selezione colore",   "come predefinita per l'utente",
    "Schermata salvata",      kClosed};

// The program started on a data root with the demo data, in a window of
// its own; its standard output and error in a file of the test's folder.
class WindowProgramTest : public kob::testing::XvfbSuiteOver<testing::DemoWalkTest> {
 protected:
  void SetUp() override {
    if (!WindowBackend::built()) GTEST_SKIP() << "built without the window libraries";
    KOB_REQUIRE_OUTSIDE(x_.installed(), "Xvfb is not installed");
    for (const char* tool : {"xdotool", "xwininfo", "import", "convert"})
      KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath(tool).empty(), std::string(tool) + " is not installed");
    ASSERT_TRUE(x_.running()) << "Xvfb did not start";
    DemoWalkTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string why;
    text_ = std::make_unique<kob::testing::WindowText>(kTexts, 128, "DejaVu Sans Mono", &why);
    ASSERT_TRUE(text_->ready()) << why;
  }
  void TearDown() override { stop(); }

  void start() {
    std::vector<std::string> args = {program(), "/D:" + root()};
    std::vector<std::string> env = {"HOME=" + dir_.str() + "/home", "DISPLAY=" + x_.name(), "PATH=/usr/bin:/bin"};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string log = dir_.str() + "/kob_output.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_EQ(rc, 0);
    for (int i = 0; i < kWait * 10 && window_.empty(); ++i) {
      window_ = firstLine(x_.tool({"xdotool", "search", "--pid", std::to_string(pid_)}));
      if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window_.empty()) << "no window opened:\n" << testing::readFile(log);
    x_.tool({"xdotool", "windowfocus", "--sync", window_});
  }
  // The program's exit code once it has ended, waiting at most `seconds`; -1 when it goes on.
  int ended(int seconds) {
    for (int i = 0; i < seconds * 10 && pid_ > 0; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        window_.clear();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    window_.clear();
  }

  // "Width" and the other fields of xwininfo for the program's window.
  int info(const std::string& field) {
    std::istringstream in(x_.tool({"xwininfo", "-id", window_}));
    for (std::string line; std::getline(in, line);)
      if (auto at = line.find(field + ":"); at != std::string::npos) return std::stoi(line.substr(at + field.size() + 1));
    return -1;
  }
  // Raw RGB of a file ImageMagick reads, `width` pixels a row.
  Picture rgbOf(const std::string& source, int width, int height) {
    const std::string file = dir_.str() + "/picture.rgb";
    int rc = -1;
    std::vector<std::string> args = {"import", "-window", source, "-depth", "8", "rgb:" + file};
    if (source.find('.') != std::string::npos) args = {"convert", source, "-depth", "8", "rgb:" + file};
    x_.tool(args, &rc);
    Picture p;
    p.width = width;
    p.height = height;
    const std::string bytes = testing::readFile(file);
    fs::remove(file);
    if (rc == 0 && bytes.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 3) p.rgb.assign(bytes.begin(), bytes.end());
    return p;
  }
  // The window as the X server shows it.
  Picture captured() {
#ifdef KOB_TEST_X11
    Picture p;
    p.width = 1920;
    p.height = 1050;
    kob::testing::captureWindow(x_.name(), std::stoul(window_), p.width, p.height, p.rgb);
    return p;
#else
    return rgbOf(window_, 1920, 1050);
#endif
  }

  // Waits until one of `texts` shows; its index, or -1 (the window saved
  // as a picture beside the test's folder for whoever looks).
  int waitForAny(const std::vector<std::string>& texts, int seconds = kWait) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
      const Picture p = captured();
      const kob::testing::WindowText::Reading reading(*text_, p);
      for (size_t i = 0; i < texts.size(); ++i)
        if (!p.rgb.empty() && reading.shows(texts[i])) return static_cast<int>(i);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < end);
    keepPicture();
    return -1;
  }
  bool waitFor(const std::string& text, int seconds = kWait) { return waitForAny({text}, seconds) == 0; }
  bool waitGone(const std::string& text) {
    for (int i = 0; i < kWait * 5; ++i) {
      const Picture p = captured();
      if (!p.rgb.empty() && !text_->shows(p, text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    keepPicture();
    return false;
  }
  // The window as it was when a wait failed, kept where the failure says.
  void keepPicture() {
    kept_ = ::testing::TempDir() + "kob_window_" + std::to_string(getpid()) + ".png";
    x_.tool({"import", "-window", window_, kept_});
  }
  // What the log says when a wait failed.
  std::string seen() const {
    return "\nthe window: " + kept_ + "\noutput of the program:\n" + testing::readFile(dir_.path() / "kob_output.txt");
  }

  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"xdotool", "key", "--delay", "40"};
    args.insert(args.end(), names.begin(), names.end());
    x_.tool(args);
  }
  void type(const std::string& text) { x_.tool({"xdotool", "type", "--delay", "40", text}); }
  // A left click in the middle of cell (row, col).
  void click(int row, int col) {
    const CellGeometry& g = text_->geometry();
    x_.tool({"xdotool", "mousemove", "--window", window_, std::to_string(col * g.cellWidth + g.cellWidth / 2),
             std::to_string(row * g.cellHeight + g.cellHeight / 2), "click", "1"});
  }

  // From the company selection to the main menu as the administrator,
  // answering the questions of a first run.
  void logIn() {
    ASSERT_TRUE(waitFor("Nome azienda")) << seen();
    type(year_);
    keys({"Return"});
    type("001");
    keys({"Return", "F10"});
    int at = waitForAny({"Inserire nuovo utente?", "Username:"});
    ASSERT_GE(at, 0) << seen();
    if (at == 0) {
      type("S");
      ASSERT_TRUE(waitFor("Occorre abilitare")) << seen();
      keys({"Return"});
      ASSERT_TRUE(waitFor("Username:")) << seen();
    }
    keys({"ctrl+y"});
    type("ADMIN");
    keys({"Return"});
    type("KOBADMIN");
    keys({"F10"});
    at = waitForAny({"Accedi comunque?", "impostazioni di installazione"});
    ASSERT_GE(at, 0) << seen();
    if (at == 0) {
      keys({"Return"});
      ASSERT_TRUE(waitFor("impostazioni di installazione")) << seen();
    }
    keys({"Return"});
    ASSERT_TRUE(waitGone("impostazioni di installazione")) << seen();
    at = waitForAny({"Vuoi procedere con la copia", "Movimenti"});
    ASSERT_GE(at, 0) << seen();
    if (at == 0) {
      type("N");
      ASSERT_TRUE(waitGone("Vuoi procedere con la copia")) << seen();
    }
    ASSERT_TRUE(waitFor("Movimenti")) << seen();
    settle();
  }
  // "Servizio" > "Gestione utenti" > "Personalizza interfaccia" > "Colori",
  // from the main menu.
  void openColourEditor() {
    for (int i = 0; i < 5; ++i) keys({"Right"});
    keys({"Down"});
    settle();
    keys({"Down", "Return"});
    settle();
    type("p");
    ASSERT_TRUE(waitFor("Ripristino valori di default")) << seen();
    settle();
    type("c");
    ASSERT_TRUE(waitFor("Messaggio della voce di menu selezionata")) << seen();
    settle();
  }
  // "Esci" on the menu bar ends the program with 0.
  void leave() {
    type("e");
    EXPECT_EQ(ended(kWait), 0) << seen();
  }

  static std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }
  // A menu or a form just drawn reads its keys once its loop runs: the
  // program idle at its wait for the next key.
  void settle() const { EXPECT_TRUE(kob::testing::waitIdle(pid_, kWait)) << "the program does not come to rest"; }

  kob::testing::XvfbDisplay& x_ = display();
  std::unique_ptr<kob::testing::WindowText> text_;
  pid_t pid_ = -1;
  std::string window_;
  std::string kept_;
};

TEST_F(WindowProgramTest, OpensItsWindowTakesKeysAndGoesOnWhenClosed) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(info("Width"), 1920);
  EXPECT_EQ(info("Height"), 1050);
  ASSERT_NO_FATAL_FAILURE(logIn());

  // A blank cell of slot 1 shows its background.
  const Picture before = captured();
  ASSERT_FALSE(before.rgb.empty());
  EXPECT_EQ(text_->backgroundOf(before, kBlankRow, kBlankCol), (Rgb{0, 0, 170}));
  EXPECT_TRUE(text_->shows(before, "Utente: ADMIN"));

  // The program's own picture is what the X server shows, pixel for pixel.
  const auto screenshots = [this] {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
      if (e.path().extension() == ".png" && e.path().filename().string().find("_screen_") != std::string::npos)
        found.push_back(e.path());
    return found;
  };
  keys({"ctrl+F1"});
  ASSERT_TRUE(waitFor("Schermata salvata")) << seen();
  const std::vector<fs::path> pngs = screenshots();
  ASSERT_EQ(pngs.size(), 1u);
  const Picture own = rgbOf(pngs[0].string(), 1920, 1050);
  ASSERT_FALSE(own.rgb.empty()) << pngs[0];
  size_t differ = 0;
  for (size_t i = 0; i < own.rgb.size(); ++i) differ += own.rgb[i] != before.rgb[i];
  EXPECT_EQ(differ, 0u);
  keys({"Return"});
  ASSERT_TRUE(waitGone("Schermata salvata")) << seen();

  // Alt+Enter: the whole desktop, and back.
  keys({"alt+Return"});
  for (int i = 0; i < 50 && info("Height") != 1080; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(info("Height"), 1080);
  EXPECT_EQ(info("Width"), 1920);
  keys({"alt+Return"});
  for (int i = 0; i < 50 && info("Height") != 1050; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(info("Height"), 1050);

#ifdef KOB_TEST_X11
  // The close box: a message, and the program goes on.
  ASSERT_TRUE(kob::testing::askToClose(x_.name(), std::stoul(window_)));
  ASSERT_TRUE(waitFor(kClosed)) << seen();
  keys({"Return"});
  ASSERT_TRUE(waitGone(kClosed)) << seen();
  EXPECT_EQ(ended(1), -1) << "the program ended";
  EXPECT_TRUE(text_->shows(captured(), "Movimenti"));
#endif
  leave();
}

TEST_F(WindowProgramTest, ColoursChosenWithClicksAreStoredAndShownAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(logIn());
  ASSERT_NO_FATAL_FAILURE(openColourEditor());

  // A cell of the sample that stands for slot 1, found through the editor's own map.
  const forms::ColourSample sample = forms::ColourSample::forScreen(35, 128);
  int row = -1, col = -1;
  for (int r = 0; r < 35 && row < 0; ++r)
    for (int c = 0; c < 128 && row < 0; ++c) {
      KeyEvent ev;
      ev.code = key::kLeftDown;
      ev.row = r;
      ev.col = c;
      if (sample.target(ev) == 1) row = r, col = c;
    }
  ASSERT_GE(row, 0);
  click(row, col);
  ASSERT_TRUE(waitFor("Selezione colore")) << seen();
  settle();
  click(forms::ColourGrid::rowOf(4), forms::ColourGrid::colOf(15));
  ASSERT_TRUE(waitGone("Selezione colore")) << seen();
  EXPECT_EQ(text_->backgroundOf(captured(), row, col), (Rgb{170, 0, 0})) << "the sample shows the new colour";
  keys({"Escape"});
  ASSERT_TRUE(waitFor("come predefinita per l'utente")) << seen();
  type("S");
  ASSERT_TRUE(waitGone("come predefinita per l'utente")) << seen();
  ASSERT_TRUE(waitGone("Messaggio della voce di menu selezionata")) << seen();
  ASSERT_TRUE(waitFor("Movimenti")) << seen();
  settle();
  leave();

  // At the next start the login applies the stored colours: the editor
  // shows the same cell in them.
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(logIn());
  ASSERT_NO_FATAL_FAILURE(openColourEditor());
  EXPECT_EQ(text_->backgroundOf(captured(), row, col), (Rgb{170, 0, 0}));
  keys({"Escape"});
  ASSERT_TRUE(waitFor("come predefinita per l'utente")) << seen();
  type("N");
  ASSERT_TRUE(waitFor("Movimenti")) << seen();
  settle();
  leave();
}

}  // namespace
}  // namespace kob::app
