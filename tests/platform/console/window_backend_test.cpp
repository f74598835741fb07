// The window back end: its size from the desktop's, the shapes of frame
// pieces and blocks, the key codes of its keys, and, on a virtual display,
// the window itself: its size, its pixels against a capture of the X
// screen, keys and clicks sent to it, full screen and the close box.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/console/cell_shapes.h"
#include "platform/console/glyphs.h"
#include "platform/console/keyqueue.h"
#include "platform/console/screen.h"
#include "platform/console/window_backend.h"
#include "platform/console/window_keys.h"
#include "tests/support/x11_close.h"
#include "tests/support/xvfb_display.h"

namespace kob {
namespace {

// Examples of the mapping for 128 columns: 1920 wide gives 15-pixel cells (128 * 15 = 1920), and
// 35 rows of 30 fill 1050 of 1080. 1280x1024 gives 49 rows of 20 pixels.
TEST(WindowGeometryTest, CellsFromTheDesktop) {
  struct Case {
    int w, h;
    int cellW, cellH, rows;
  };
  const Case cases[] = {{1920, 1080, 15, 30, 35}, {1280, 1024, 10, 20, 49}, {1366, 768, 10, 20, 36},
                        {2560, 1440, 20, 40, 35}, {1024, 768, 8, 16, 46}};
  for (const Case& c : cases) {
    const CellGeometry g = WindowBackend::geometryFor(c.w, c.h, 128);
    EXPECT_EQ(g.cellWidth, c.cellW) << c.w << "x" << c.h;
    EXPECT_EQ(g.cellHeight, c.cellH) << c.w << "x" << c.h;
    EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
    EXPECT_EQ(g.cols, 128);
  }
}

// The mask is row-major with w bytes per row. A nonzero byte means the pixel is inked.
int covered(const std::vector<uint8_t>& m, int w, int x, int y) { return m[static_cast<size_t>(y * w + x)]; }

// A line glyph reaches an edge exactly when it joins there. Ink in the top pixel row must mean up,
// in the right pixel column right, and so on for all eight glyphs.
TEST(CellShapesTest, LinesReachTheEdgesTheyJoin) {
  const int w = 15, h = 30;
  struct Case {
    char32_t g;
    bool up, right, down, left;
  };
  const Case cases[] = {{glyph::kH, false, true, false, true},       {glyph::kV, true, false, true, false},
                        {glyph::kTopLeft, false, true, true, false}, {glyph::kBottomRight, true, false, false, true},
                        {glyph::kCross, true, true, true, true},     {glyph::kH2, false, true, false, true},
                        {U'\u2554', false, true, true, false},       {U'\u256C', true, true, true, true}};
  for (const Case& c : cases) {
    const auto m = CellShapes::mask(c.g, w, h);
    ASSERT_TRUE(m) << static_cast<int>(c.g);
    auto rowHas = [&](int y) { for (int x = 0; x < w; ++x) if (covered(*m, w, x, y)) return true; return false; };
    auto colHas = [&](int x) { for (int y = 0; y < h; ++y) if (covered(*m, w, x, y)) return true; return false; };
    EXPECT_EQ(rowHas(0), c.up) << static_cast<int>(c.g);
    EXPECT_EQ(rowHas(h - 1), c.down) << static_cast<int>(c.g);
    EXPECT_EQ(colHas(0), c.left) << static_cast<int>(c.g);
    EXPECT_EQ(colHas(w - 1), c.right) << static_cast<int>(c.g);
  }
  // A double line is two lines: two separate runs down the middle column.
  const auto dbl = *CellShapes::mask(glyph::kH2, w, h);
  int runs = 0;
  // Counts starts of runs in the middle column: an inked pixel whose pixel above is blank.
  for (int y = 0; y < h; ++y) runs += covered(dbl, w, w / 2, y) && (y == 0 || !covered(dbl, w, w / 2, y - 1));
  EXPECT_EQ(runs, 2);
}

// Only pixels of value 255 are counted, so half blocks must cover exactly half the cell. 15 * 30 /
// 2 = 225 for the upper and lower halves, and 7 * 30 = 210 for the left half. Shades are ordered
// by their fully inked pixels.
TEST(CellShapesTest, BlocksArrowsAndBullets) {
  const int w = 15, h = 30;
  auto count = [&](char32_t g) {
    const auto m = *CellShapes::mask(g, w, h);
    return static_cast<int>(std::count(m.begin(), m.end(), 255));
  };
  EXPECT_EQ(count(glyph::kFullBlock), w * h);
  EXPECT_EQ(count(glyph::kUpperHalf), w * h / 2);
  EXPECT_EQ(count(glyph::kLowerHalf), w * h / 2);
  EXPECT_EQ(count(glyph::kLeftHalf), (w / 2) * h);
  EXPECT_GT(count(glyph::kShadeDark), count(glyph::kShadeMedium));
  EXPECT_GT(count(glyph::kShadeMedium), count(glyph::kShadeLight));
  for (char32_t g : {glyph::kArrowUp, glyph::kArrowDown, glyph::kArrowLeft, glyph::kArrowRight, glyph::kTriangleUp,
                     glyph::kTriangleDown, glyph::kPointerLeft, glyph::kPointerRight, glyph::kBullet, glyph::kSquare})
    EXPECT_GT(count(g), 0) << static_cast<int>(g);
  // A letter gets no mask, so it is drawn as text.
  EXPECT_FALSE(CellShapes::mask(U'A', w, h));
  EXPECT_FALSE(CellShapes::isShape(U'\xD9')) << "the letter sharing a corner's byte is a letter";
}

// One key event per character, coded in the window's code page. A character the code page lacks
// becomes kLostChar, carrying that character in lost.
TEST(WindowKeysTest, TypedTextInTheCodePage) {
  if (!WindowBackend::built()) GTEST_SKIP() << "built without the window libraries";
  const std::vector<KeyEvent> got = WindowKeys::text("a\xC3\xA8\xE2\x82\xAC\xE4\xB8\x80");
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].code, 'a');
  EXPECT_EQ(got[1].code, 0xE8);
  EXPECT_EQ(got[2].code, 0x80) << "the euro sign of Windows-1252";
  EXPECT_EQ(got[3].code, key::kLostChar);
  EXPECT_EQ(got[3].lost, U'\u4E00');
}

// --- The window on a virtual display -------------------------------------


class WindowTest : public kob::testing::XvfbSuiteOver<::testing::Test> {
 protected:
  // Skips without the window build or the X tools. It opens a 128-column window, makes a Screen of
  // the window's rows, and paints a shadowed box. It then pumps 300 ms so the window is mapped and
  // drawn before any test looks at it.
  void SetUp() override {
    if (!WindowBackend::built()) GTEST_SKIP() << "built without the window libraries";
    KOB_REQUIRE_OUTSIDE(x_.installed(), "Xvfb is not installed");
    for (const char* tool : {"xdotool", "xwininfo", "import"})
      KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath(tool).empty(), std::string(tool) + " is not installed");
    ASSERT_TRUE(x_.running()) << "Xvfb did not start";
    std::string why;
    win_ = WindowBackend::open(128, "DejaVu Sans Mono", &why);
    ASSERT_TRUE(win_) << why;
    screen_ = std::make_unique<Screen>(win_->geometry().rows, 128);
    // Screen::refresh reaches the window through this presenter.
    screen_->setPresenter([this](const Screen& s) { win_->present(s); });
    win_->setTitle("KOB prova");
    screen_->clear(0x17);
    screen_->drawBox(5, 10, 12, 60, 2, 0x4F);
    screen_->write(7, 12, "Contabilit\xE0 generale", 0x4F);
    screen_->shadow(5, 10, 12, 60);
    screen_->refresh();
    pumpFor(300);
  }
  // Lets the window take what the display sends for `ms`.
  std::vector<KeyEvent> pumpFor(int ms) {
    std::vector<KeyEvent> got;
    const int64_t end = win_->clock().nowMs() + ms;
    while (win_->clock().nowMs() < end) {
      win_->pump(queue_, 20, *screen_);
      while (auto ev = queue_.poll()) got.push_back(*ev);
    }
    return got;
  }
  // The first window whose name matches the title set in SetUp. Empty when none is found.
  std::string windowId() { return trimmedLine(x_.tool({"xdotool", "search", "--name", "KOB prova"})); }
  static std::string trimmedLine(const std::string& s) { return s.substr(0, s.find('\n')); }
  // "Width" and the others of xwininfo.
  int info(const std::string& id, const std::string& field) {
    std::istringstream in(x_.tool({"xwininfo", "-id", id}));
    for (std::string line; std::getline(in, line);)
      if (auto at = line.find(field + ":"); at != std::string::npos) return std::stoi(line.substr(at + field.size() + 1));
    return -1;
  }

  kob::testing::XvfbDisplay& x_ = display();
  std::unique_ptr<WindowBackend> win_;
  std::unique_ptr<Screen> screen_;
  KeyQueue queue_;
};

// Screen cells of 15 by 30 pixels: 35 rows make the 1050-pixel height, under the 1080 of the
// display.
TEST_F(WindowTest, SizeFromTheDesktop) {
  const std::string id = windowId();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(info(id, "Width"), 1920);
  EXPECT_EQ(info(id, "Height"), 1050);
  EXPECT_EQ(win_->geometry().cellWidth, 15);
  EXPECT_EQ(win_->geometry().cellHeight, 30);
  EXPECT_EQ(win_->geometry().rows, 35);
}

// The window's own capture must equal the root capture taken at the window's offset. Both are 3
// bytes per pixel, row-major, and the root is 1920 * 1080 pixels.
TEST_F(WindowTest, OwnPixelsAreWhatTheScreenShows) {
  const std::string id = windowId();
  const int x0 = info(id, "Absolute upper-left X"), y0 = info(id, "Absolute upper-left Y");
  WindowBackend::Picture own;
  ASSERT_TRUE(win_->capture(own));
  ASSERT_EQ(own.width, 1920);
  ASSERT_EQ(own.height, 1050);
  // A blank cell of attribute 17: the background of palette index 1.
  EXPECT_EQ(own.rgb[0], 0);
  EXPECT_EQ(own.rgb[1], 0);
  EXPECT_EQ(own.rgb[2], 170);
  const std::string file = ::testing::TempDir() + "kob_root_" + std::to_string(getpid()) + ".rgb";
  int rc = -1;
  x_.tool({"import", "-window", "root", "-depth", "8", "rgb:" + file}, &rc);
  ASSERT_EQ(rc, 0);
  std::ifstream in(file, std::ios::binary);
  const std::string root((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  ASSERT_EQ(root.size(), size_t{1920} * 1080 * 3);
  int differ = 0;
  for (int y = 0; y < own.height; ++y)
    for (int x = 0; x < own.width * 3; ++x)
      differ += static_cast<uint8_t>(root[static_cast<size_t>((y + y0) * 1920 * 3 + x0 * 3 + x)]) !=
                own.rgb[static_cast<size_t>(y * own.width * 3 + x)];
  EXPECT_EQ(differ, 0);
}

// A palette change must redraw cells whose attribute did not change, from the top-left pixel to
// the bottom-right one at (1919, 1049).
TEST_F(WindowTest, ACellDrawnAgainFollowsThePalette) {
  WindowBackend::Picture own;
  ASSERT_TRUE(win_->capture(own));
  const auto at = [&own](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(own.width) + static_cast<size_t>(x)) * 3;
    return Rgb{own.rgb[i], own.rgb[i + 1], own.rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (Rgb{0, 0, 170}));
  screen_->setPaletteColour(1, Rgb{10, 20, 30});
  screen_->refresh();
  ASSERT_TRUE(win_->capture(own));
  EXPECT_EQ(at(0, 0), (Rgb{10, 20, 30})) << "a blank cell of attribute 17, drawn before in the old colour";
  EXPECT_EQ(at(1919, 1049), (Rgb{10, 20, 30}));
}

// Keys are typed 20 ms apart, then a left and a right click. With 15-pixel cells, x 157 falls in
// column 10 and the y position in row 3, which the loop below expects for the press. Mouse moves
// are dropped, since hovering adds them.
TEST_F(WindowTest, KeysAndClicksGiveTheConsoleCodes) {
  const std::string id = windowId();
  x_.tool({"xdotool", "windowfocus", "--sync", id});
  pumpFor(200);
  x_.tool({"xdotool", "key", "--delay", "20", "F5", "shift+F3", "ctrl+F2", "alt+F1", "F11", "ctrl+F12", "alt+x",
           "ctrl+Prior", "ctrl+Next", "Return", "Escape", "Tab", "shift+Tab", "ctrl+a", "alt+1", "Home", "KP_Enter",
           "a", "Delete"});
  x_.tool({"xdotool", "mousemove", "--sync", "157", std::to_string(15 + 95), "click", "1", "click", "3"});
  std::vector<KeyEvent> got = pumpFor(1500);
  std::vector<int> codes;
  for (const KeyEvent& e : got)
    if (e.code != key::kMouseMove) codes.push_back(e.code);
  const std::vector<int> want = {key::kF5, key::functionKey(3, key::kShift), key::kCtrlF2, key::kAltF1, key::kF11,
                                 key::kCtrlF12, key::altChar('x'), key::kCtrlPgUp, key::kCtrlPgDn, key::kEnter,
                                 key::kEsc, key::kTab, key::kShiftTab, key::ctrlLetter('a'), key::altDigit('1'),
                                 key::kHome, key::kEnter, 'a', key::kDel,
                                 key::kLeftDown, key::kLeftUp, key::kRightDown, key::kRightUp};
  EXPECT_EQ(codes, want);
  for (const KeyEvent& e : got)
    if (e.code == key::kLeftDown) {
      EXPECT_EQ(e.row, 3);
      EXPECT_EQ(e.col, 10);
    }
}

// alt+Return is handled by the window itself, so kAltEnter never reaches the queue. Full screen
// takes the whole 1080 height but keeps 35 rows; a second press restores 1050.
TEST_F(WindowTest, AltEnterSwitchesFullScreen) {
  const std::string id = windowId();
  x_.tool({"xdotool", "windowfocus", "--sync", id});
  x_.tool({"xdotool", "key", "alt+Return"});
  for (const KeyEvent& e : pumpFor(800)) EXPECT_NE(e.code, key::kAltEnter) << "the key is the window's own";
  EXPECT_TRUE(win_->fullScreen());
  EXPECT_EQ(info(id, "Height"), 1080);
  EXPECT_EQ(win_->geometry().rows, 35) << "the rows stay";
  x_.tool({"xdotool", "key", "alt+Return"});
  pumpFor(800);
  EXPECT_FALSE(win_->fullScreen());
  EXPECT_EQ(info(id, "Height"), 1050);
}

#ifdef KOB_TEST_X11
// A close request gives exactly one kClose event and leaves the window open.
TEST_F(WindowTest, CloseBoxGivesTheCloseEvent) {
  ASSERT_TRUE(kob::testing::askToClose(x_.name(), std::stoul(windowId())));
  const std::vector<KeyEvent> got = pumpFor(800);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, key::kClose);
  EXPECT_FALSE(windowId().empty()) << "the window stays";
}
#endif

}  // namespace
}  // namespace kob
