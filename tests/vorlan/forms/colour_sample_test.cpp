// What a click on the colour editor's sample and on the picker's grid means.
#include <gtest/gtest.h>

#include "vorlan/forms/colour_sample.h"

namespace kob::forms {
namespace {

KeyEvent click(int row, int col) { return KeyEvent{.code = key::kLeftDown, .row = row, .col = col}; }

TEST(ColourSampleTest, ClickMap) {
  // Laid out for a 35-row by 128-column screen, the size every position below assumes.
  const ColourSample s = ColourSample::forScreen(35, 128);
  struct Case {
    const char* what;
    KeyEvent ev;
    int target;
  };
  // Several regions share a target: the dialog's frame and a label give 17, the list frame and a
  // standard row give 11, the background and the outer frame give 1, and four close corners and
  // keys give 21. The result also depends on the event: a right click where a left click gives 24
  // gives kNothing, Esc gives kAsk, and only the outer close corner gives kEnd.
  const Case cases[] = {
      {"the tooltip label", click(2, 108), 24},
      {"the menu bar", click(1, 5), 2},
      {"the selected menu item", click(1, 20), 3},
      {"an unselected item's number", click(3, 26), 6},
      {"the pop-up's frame", click(2, 20), 5},
      {"the pop-up's close corner", click(2, 26), 21},
      {"the dialog's close corner", click(7, 63), 21},
      {"the dialog's frame", click(15, 30), 17},
      {"a dialog label", click(10, 8), 17},
      {"a field not selected", click(10, 25), 18},
      {"the selected field", click(11, 25), 19},
      {"the key line", click(14, 7), 21},
      {"help key not selected", click(14, 20), 22},
      {"help key selected", click(14, 45), 23},
      {"the help window", click(18, 10), 9},
      {"the generic message", click(12, 72), 10},
      {"the selected button", click(11, 80), 20},
      {"the error window's frame", click(22, 80), 8},
      {"the unselected button", click(20, 80), 21},
      {"the list frame", click(13, 110), 11},
      {"the list header", click(5, 110), 15},
      {"the list footer", click(12, 110), 16},
      {"a standard row", click(7, 110), 11},
      {"a selected row", click(8, 110), 12},
      {"an alternate row", click(9, 110), 13},
      {"an alternate row selected", click(10, 110), 14},
      {"the message line", click(33, 64), 7},
      {"the background", click(25, 60), 1},
      {"the outer frame", click(34, 60), 1},
      {"the outer close corner", click(0, 126), ColourSample::kEnd},
      {"Esc", KeyEvent{.code = key::kEsc}, ColourSample::kAsk},
      {"a right click", KeyEvent{.code = key::kRightDown, .row = 2, .col = 108}, ColourSample::kNothing},
      {"outside the screen", click(40, 10), ColourSample::kNothing},
  };
  // The description names the region whose case fails.
  for (const Case& c : cases) EXPECT_EQ(s.target(c.ev), c.target) << c.what;
}

TEST(ColourSampleTest, PickerGrid) {
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      // Cell (r, c) maps to r * 16 + c; for example, row 2 and column 3 give 35. The attribute one
      // column to the right of the click column gives the same number.
      EXPECT_EQ(ColourGrid::target(click(ColourGrid::rowOf(r), ColourGrid::colOf(c))), r * 16 + c) << r << "," << c;
      EXPECT_EQ(ColourGrid::attributeAt(ColourGrid::rowOf(r), ColourGrid::colOf(c) + 1), r * 16 + c);
    }
  // Esc and a click at the box's top row just past its client columns give kNone. A click one step
  // past the grid, or a mouse move, gives kStay instead.
  EXPECT_EQ(ColourGrid::target(KeyEvent{.code = key::kEsc}), ColourGrid::kNone);
  EXPECT_EQ(ColourGrid::target(click(ColourGrid::kBoxTop, ColourGrid::kBoxLeft + ColourGrid::kClientCols)),
            ColourGrid::kNone);
  EXPECT_EQ(ColourGrid::target(click(ColourGrid::rowOf(16), ColourGrid::colOf(0))), ColourGrid::kStay);
  EXPECT_EQ(ColourGrid::target(click(ColourGrid::rowOf(0), ColourGrid::colOf(16))), ColourGrid::kStay);
  EXPECT_EQ(ColourGrid::target(KeyEvent{.code = key::kMouseMove, .row = 9, .col = 8}), ColourGrid::kStay);
}

}  // namespace
}  // namespace kob::forms
