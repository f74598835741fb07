// The interface record written, read back at the next login and deleted:
// the colours and the font, the raw colour bytes, a record refused to the
// writer, and the colour editor driven with the mouse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/console/window_backend.h"
#include "interface_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/support/xvfb_display.h"
#include "vorlan/forms/colour_editor.h"
#include "vorlan/forms/colour_sample.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/users/user_interface.h"

namespace kob::users::test {
namespace {

constexpr const char* kCode = "003";
constexpr const char* kStartFont = "Consolas";  // the stand-in's font before login

// 30 colour bytes holding 0x00, 0x20 and 0xFF among others.
std::string rawColours() {
  std::string c;
  for (int n = 1; n <= 30; ++n) c += static_cast<char>(n * 9);
  c[0] = '\x00';
  c[5] = ' ';
  c[29] = '\xFF';
  c[12] = ' ';
  return c;
}

class InterfaceStoreTest : public InterfaceTest {
 protected:
  InterfaceStoreTest() {
    addUser(kCode, "UTENTE", 0);
    areas().closeAll();
  }
  // A new start: default colours and font, then the login of kCode.
  void nextLogin() {
    logout(rt);
    rt.service<forms::ColourSlots>().setBytes(forms::ColourSlots().bytes());
    rt.service<kob::testing::FakeAppHolder<FakeApp>>().app = makeRef<FakeApp>();
    UserTable t = users();
    ASSERT_TRUE(t.seekCode(kCode));
    ASSERT_TRUE(login(rt, t));
    areas().closeAll();
  }
  std::string colours() { return rt.service<forms::ColourSlots>().bytes(); }
  std::string tablePath() {
    UserTable t = users();
    std::string p = t.tablePath();
    areas().closeAll();
    return p;
  }
  // The interface records of kCode left in the table.
  int records() {
    UserTable t = users();
    dbf::WorkArea& a = t.area();
    int n = 0;
    for (a.goTop(); !a.eof(); a.skip(1))
      if (t.text("TIPO") == std::string(1, kInterfaceKind) && t.text("CODICE") == kCode) ++n;
    areas().closeAll();
    return n;
  }
};

TEST_F(InterfaceStoreTest, WhatTheNextLoginApplies) {
  struct Case {
    const char* what;
    std::string colours;  // empty: not stored
    std::string font;
    bool coloursChange;
    const char* fontAfter;
  };
  const std::string defaults = forms::ColourSlots().bytes();
  const Case cases[] = {
      {"colours only", rawColours(), "", true, kStartFont},
      {"font only", "", "Liberation Mono", false, "Liberation Mono"},
      {"both", rawColours(), "Courier New", true, "Courier New"},
      {"none", "", "", false, kStartFont},
  };
  for (const Case& c : cases) {
    deleteInterfaceRecord(rt, kCode);
    if (!c.colours.empty()) {
      EXPECT_EQ(storeInterfaceColours(rt, kCode, c.colours), InterfaceWrite::kDone) << c.what;
    }
    if (!c.font.empty()) {
      EXPECT_EQ(storeInterfaceFont(rt, kCode, c.font), InterfaceWrite::kDone) << c.what;
    }
    EXPECT_TRUE(areas().find("tabe") == nullptr) << c.what << ": the tables opened are closed";
    EXPECT_EQ(records(), c.colours.empty() && c.font.empty() ? 0 : 1) << c.what;
    nextLogin();
    EXPECT_EQ(colours(), c.coloursChange ? c.colours : defaults) << c.what;
    EXPECT_EQ(app().cFont, c.fontAfter) << c.what;
  }
}

TEST_F(InterfaceStoreTest, ColourBytesComeBackUnchanged) {
  ASSERT_EQ(storeInterfaceColours(rt, kCode, rawColours()), InterfaceWrite::kDone);
  nextLogin();
  EXPECT_EQ(colours(), rawColours());
  EXPECT_EQ(app().cColors, rawColours());
  // An independent reader sees the same bytes in DESCR.
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread is not on PATH");
  const char* script =
      "import sys, dbfread\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='latin-1', char_decode_errors='strict', raw=True,\n"
      "                     ignore_missing_memofile=True):\n"
      "    if r['TIPO'] == b'\\x9c' and r['CODICE'].strip() == b'003':\n"
      "        print(r['DESCR'][:30].hex())\n";
  int status = -1;
  const std::string out = kob::testing::runProgram({python, "-c", script, tablePath()}, status);
  ASSERT_EQ(status, 0) << out;
  std::string hex;
  for (char ch : rawColours()) {
    static const char* digits = "0123456789abcdef";
    hex += digits[static_cast<uint8_t>(ch) >> 4];
    hex += digits[static_cast<uint8_t>(ch) & 15];
  }
  EXPECT_EQ(out, hex + "\n");
}

TEST_F(InterfaceStoreTest, AfterTheResetTheDefaultsStart) {
  ASSERT_EQ(storeInterfaceColours(rt, kCode, rawColours()), InterfaceWrite::kDone);
  ASSERT_EQ(storeInterfaceFont(rt, kCode, "Courier New"), InterfaceWrite::kDone);
  EXPECT_EQ(deleteInterfaceRecord(rt, kCode), InterfaceWrite::kDone);
  EXPECT_EQ(deleteInterfaceRecord(rt, kCode), InterfaceWrite::kAbsent);
  nextLogin();
  EXPECT_EQ(colours(), forms::ColourSlots().bytes());
  EXPECT_EQ(app().cFont, kStartFont);
}

TEST_F(InterfaceStoreTest, ARecordHeldElsewhereIsNotStoredAndSaysSo) {
  ASSERT_EQ(storeInterfaceFont(rt, kCode, "Courier New"), InterfaceWrite::kDone);
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another workstation holds the record.
    char c = 'x';
    areas().closeAll();
    if (auto t = UserTable::open(rt)) {
      dbf::WorkArea& a = t->area();
      a.setOrder(1);
      a.seek(Value::text(std::string(1, kInterfaceKind) + kCode), false, false);
      if (a.found() && a.lockRecord(a.recno(), false)) c = 'r';
    }
    if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(3);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'r');
  EXPECT_EQ(storeInterfaceColours(rt, kCode, rawColours()), InterfaceWrite::kLocked);
  EXPECT_EQ(deleteInterfaceRecord(rt, kCode), InterfaceWrite::kLocked);
  EXPECT_NE(interfaceWriteText(InterfaceWrite::kLocked).find("solo fino alla chiusura"), std::string::npos);
  ASSERT_EQ(write(done[1], "g", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  nextLogin();
  EXPECT_EQ(colours(), forms::ColourSlots().bytes()) << "nothing was stored";
}

TEST_F(InterfaceStoreTest, TablesThatCannotOpenSaySo) {
  EXPECT_EQ(interfaceWriteText(InterfaceWrite::kDone), "");
  EXPECT_EQ(interfaceWriteText(InterfaceWrite::kAbsent), "");
  EXPECT_NE(interfaceWriteText(InterfaceWrite::kNoTables).find("Impossibile aprire"), std::string::npos);
}

// The colour editor driven as a person does: a click on the sample's
// background (slot 1), a click on the picker's cell of attribute 4F, Esc and
// Yes; the slot changes at once and the record holds it at the next login.
TEST_F(InterfaceStoreTest, EditorClicksChangeAndStoreSlotOne) {
  Screen& screen = rt.service<Console>().screen();
  const std::string before = screen.dumpText();
  backend->mouse(key::kLeftDown, 25, 60);  // a blank cell of the outer window
  backend->mouse(key::kMouseMove, forms::ColourGrid::rowOf(4), forms::ColourGrid::colOf(15));
  backend->mouse(key::kLeftDown, forms::ColourGrid::rowOf(4), forms::ColourGrid::colOf(15));
  backend->key(key::kEsc);
  backend->key('S');
  ASSERT_TRUE(forms::runColourEditor(rt));
  EXPECT_EQ(rt.service<forms::ColourSlots>().slot(1), 0x4F);
  EXPECT_EQ(screen.dumpText(), before) << "the screen is put back";
  EXPECT_TRUE(sawText("Selezione colore"));
  EXPECT_TRUE(sawText("Finestra di dialogo"));
  ASSERT_EQ(storeInterfaceColours(rt, kCode, rt.service<forms::ColourSlots>().bytes()), InterfaceWrite::kDone);
  nextLogin();
  EXPECT_EQ(rt.service<forms::ColourSlots>().slot(1), 0x4F);
}

TEST_F(InterfaceStoreTest, PickerEscapeAndCloseCornerChooseNothing) {
  backend->key(key::kEsc);
  EXPECT_EQ(forms::runColourPicker(rt, 8), -1);
  const int right = forms::ColourGrid::kBoxLeft + forms::ColourGrid::kClientCols + 1;
  backend->mouse(key::kLeftDown, 30, 120);  // outside: stays
  backend->mouse(key::kLeftDown, forms::ColourGrid::kBoxTop, right - 1);
  EXPECT_EQ(forms::runColourPicker(rt, 8), -1);
}

// The same in the program's window on a virtual display of 1920 x 1080:
// clicks sent by xdotool on the sample's background and on the picker's
// cell of attribute 4F, Esc and Yes; the colours are stored, and at the next
// login a blank cell of the window shows slot 1's new background, red
// (170, 0, 0).
TEST_F(InterfaceStoreTest, WindowClicksChangeSlotOneAndTheNextLoginShowsIt) {
  if (!WindowBackend::built()) GTEST_SKIP() << "built without the window libraries";
  kob::testing::XvfbDisplay x(1920, 1080);
  KOB_REQUIRE_OUTSIDE(x.installed(), "Xvfb is not installed");
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("xdotool").empty(), "xdotool is not installed");
  ASSERT_TRUE(x.running());
  Console& con = rt.service<Console>();
  std::string why;
  ASSERT_TRUE(useWindow(con, "DejaVu Sans Mono", &why)) << why;
  // The window goes before the display does.
  struct Headless {
    Console& con;
    ~Headless() { con.setBackend(std::make_unique<HeadlessBackend>()); }
  } headless{con};
  con.setTitle("KOB colori");
  ASSERT_EQ(con.screen().rows(), 35);
  nextLogin();
  const int cw = 15, ch = 30;
  auto at = [&](int row, int col) {
    return std::vector<std::string>{std::to_string(col * cw + cw / 2), std::to_string(row * ch + ch / 2)};
  };
  std::thread person([&] {
    using namespace std::chrono_literals;
    std::this_thread::sleep_for(1500ms);
    const std::string id = x.tool({"xdotool", "search", "--name", "KOB colori"});
    const std::string win = id.substr(0, id.find('\n'));
    auto click = [&](int row, int col) {
      const auto p = at(row, col);
      x.tool({"xdotool", "mousemove", "--window", win, p[0], p[1], "click", "1"});
      std::this_thread::sleep_for(700ms);
    };
    click(25, 60);
    click(forms::ColourGrid::rowOf(4), forms::ColourGrid::colOf(15));
    x.tool({"xdotool", "windowfocus", win, "key", "Escape"});
    std::this_thread::sleep_for(700ms);
    x.tool({"xdotool", "key", "s"});
  });
  bool store = false;
  try {
    store = forms::runColourEditor(rt);
  } catch (...) {
    person.join();
    throw;
  }
  person.join();
  ASSERT_TRUE(store);
  EXPECT_EQ(rt.service<forms::ColourSlots>().slot(1), 0x4F);
  ASSERT_EQ(storeInterfaceColours(rt, kCode, rt.service<forms::ColourSlots>().bytes()), InterfaceWrite::kDone);
  nextLogin();
  con.screen().clear(rt.service<forms::ColourSlots>().slot(1));
  WindowBackend::Picture pic;
  ASSERT_TRUE(windowOf(con) && windowOf(con)->capture(pic));
  const size_t px = (static_cast<size_t>(25 * ch + ch / 2) * static_cast<size_t>(pic.width) + 60 * cw + cw / 2) * 3;
  EXPECT_EQ(pic.rgb[px], 170);
  EXPECT_EQ(pic.rgb[px + 1], 0);
  EXPECT_EQ(pic.rgb[px + 2], 0);
}

}  // namespace
}  // namespace kob::users::test
