// Key tooltips over a key bar (vrl_tooltip) and the tooltip box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console/console.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/keys/keybar.h"
#include "vorlan/forms/keys/tooltip.h"

namespace kob::forms {
namespace {

// The last entry, -5, has neither a label nor a standard description.
const char* kTipKeys = "-8#Allega file|GetPdf()\xA7-9|RicMov()\xA7-29#Duplica documento|RicMov()\xA7-5|x()";

// Each row is filled with the letter 'a' + row % 26 in attribute 0x17, so a restored area can be
// recognised. The click map of a key bar built from the same list is installed as a service. The
// tooltip is then bound to that list, with the bar at row 20 from column 50, and it draws on the
// row above.
class TooltipTest : public ::testing::Test {
 protected:
  TooltipTest() : screen(rt.service<Console>().screen()) {
    registerStandardLibrary(rt);
    registerKeyFunctions(rt);
    for (int r = 0; r < screen.rows(); ++r)
      screen.write(r, 0, std::string(static_cast<size_t>(screen.cols()), static_cast<char>('a' + r % 26)), 0x17);
    // The bar "F9|F10|^F10|F6" at row 20 from column 50.
    rt.service<KeyClickMap>().set(KeyBar::build(KeyList::parse(kTipKeys)).clickMap());
    tip.init(kTipKeys, 20, 50);
  }
  std::string row19() const { return screen.rowText(19); }
  // Row 19 untouched: 19 gives 't', across the 128 columns.
  std::string plain19() const { return std::string(128, 't'); }

  Runtime rt;
  Screen& screen;
  Tooltip tip;
};

// Traced on the bar: F9 covers 50-51, a separator 52, F10 53-55, separator 56, ^F10 57-60,
// separator 61, F6 62-63. The text starts at the given column, not at the key's start, in colour
// slot 24. The cell just past it keeps 0x17.
TEST_F(TooltipTest, ShowsTheKeyDescriptionAboveTheBar) {
  tip.show(rt, 54);  // on "F10"
  EXPECT_EQ(tip.nItem, -9);
  EXPECT_EQ(screen.dumpRect(19, 54, 19, 61), "Conferma");
  EXPECT_EQ(screen.attrAt(19, 54), rt.service<ColourSlots>().slot(24));
  EXPECT_EQ(screen.attrAt(19, 62), 0x17);
  EXPECT_TRUE(tip.shown());
  EXPECT_FALSE(tip.screenText().empty());
}

// The same key does not redraw, so the text stays at 54. A different key first restores the old
// area, which is why the columns before 57 are plain again. A separator restores everything and
// sets nItem to 0.
TEST_F(TooltipTest, SameKeyKeepsItOtherKeyReplacesItElsewhereRemovesIt) {
  tip.show(rt, 54);
  tip.show(rt, 55);  // same key: stays where it was first shown
  EXPECT_EQ(screen.dumpRect(19, 54, 19, 61), "Conferma");
  tip.show(rt, 57);  // "^F10"
  EXPECT_EQ(tip.nItem, -29);
  EXPECT_EQ(screen.rowText(19).substr(0, 57), plain19().substr(0, 57));
  EXPECT_EQ(screen.dumpRect(19, 57, 19, 73), "Duplica documento");
  tip.show(rt, 56);  // a separator
  EXPECT_EQ(tip.nItem, 0);
  EXPECT_FALSE(tip.shown());
  EXPECT_EQ(screen.rowText(19), plain19());
  EXPECT_EQ(screen.attrAt(19, 60), 0x17);
}

// nItem takes the key's code, but with no description nothing is drawn.
TEST_F(TooltipTest, KeyWithoutDescriptionShowsNothingButIsRemembered) {
  tip.show(rt, 62);  // "F6": listed without a label and without a standard text
  EXPECT_EQ(tip.nItem, -5);
  EXPECT_FALSE(tip.shown());
  EXPECT_EQ(screen.rowText(19), plain19());
}

// Clear puts the saved cells back and empties both nItem and the saved screen text.
TEST_F(TooltipTest, ClearRestoresTheScreen) {
  tip.show(rt, 50);
  EXPECT_EQ(screen.dumpRect(19, 50, 19, 60), "Allega file");
  tip.clear(rt);
  EXPECT_EQ(tip.nItem, 0);
  EXPECT_EQ(tip.screenText(), "");
  EXPECT_EQ(screen.rowText(19), plain19());
}

// Re-initialising with the bar at column 117 puts ^F10 at 124..127. A 17-column text from 126
// would pass 127, so it moves left.
TEST_F(TooltipTest, MovedLeftToFitTheScreen) {
  rt.service<KeyClickMap>().set(KeyBar::build(KeyList::parse(kTipKeys)).clickMap());
  tip.init(kTipKeys, 20, 117);  // "^F10" at 124..127
  tip.show(rt, 126);
  EXPECT_EQ(tip.nItem, -29);
  EXPECT_EQ(screen.dumpRect(19, 111, 19, 127), "Duplica documento");
  // fitColumn(column, width, last) gives min(column, last - width + 1), here 127 - 17 + 1 = 111.
  // It never goes below 0: 127 - 200 + 1 = -72 becomes 0.
  EXPECT_EQ(Tooltip::fitColumn(126, 17, 127), 111);
  EXPECT_EQ(Tooltip::fitColumn(3, 200, 127), 0);
}

// A row above the screen or at rows(), or an empty text, returns an empty SavedBox and draws
// nothing. Restoring a real box brings row 3 back to its 'd's.
TEST_F(TooltipTest, BoxOffTheScreenOrEmptyDrawsNothing) {
  EXPECT_TRUE(Tooltip::showText(screen, -1, 0, "x", 0x70).empty());
  EXPECT_TRUE(Tooltip::showText(screen, screen.rows(), 0, "x", 0x70).empty());
  EXPECT_TRUE(Tooltip::showText(screen, 3, 0, "", 0x70).empty());
  SavedBox box = Tooltip::showText(screen, 3, 5, "Numero documento", 0xB0);
  EXPECT_EQ(screen.dumpRect(3, 5, 3, 20), "Numero documento");
  screen.restore(box);
  EXPECT_EQ(screen.rowText(3), std::string(128, 'd'));
}

// The same tooltip used as an expression object: its fields are nItem, nRow, nCol, cScreen and
// cKeys. Show(58) is on ^F10, and the text starts at 58.
TEST_F(TooltipTest, ThroughExpressions) {
  evaluate(rt, std::string("oTip := Vrl_Tooltip(\"") + kTipKeys + "\", 20, 50)");
  evaluate(rt, "oTip:Show(58)");
  EXPECT_EQ(evaluate(rt, "oTip:nItem").asNumber(), -29);
  EXPECT_EQ(evaluate(rt, "oTip:nRow").asNumber(), 20);
  EXPECT_EQ(evaluate(rt, "oTip:nCol").asNumber(), 50);
  EXPECT_FALSE(evaluate(rt, "oTip:cScreen").asText().empty());
  EXPECT_EQ(screen.dumpRect(19, 58, 19, 74), "Duplica documento");
  evaluate(rt, "oTip:Clear()");
  EXPECT_EQ(evaluate(rt, "oTip:nItem").asNumber(), 0);
  EXPECT_EQ(evaluate(rt, "oTip:cScreen").asText(), "");
  EXPECT_EQ(screen.rowText(19), plain19());
  // Init replaces the key text, row and column.
  evaluate(rt, "oTip:Init(\"-1|a()\", 10, 0)");
  EXPECT_EQ(evaluate(rt, "oTip:cKeys").asText(), "-1|a()");
}

}  // namespace
}  // namespace kob::forms
