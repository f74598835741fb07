// Colour texts and the screen functions called by name.
#include <gtest/gtest.h>

#include "platform/console/colortext.h"
#include "platform/console/console.h"
#include "platform/console/console_functions.h"
#include "platform/lang/runtime.h"
#include "tests/support/call_registered.h"

namespace kob {
namespace {

// Each pair must convert both ways. The attribute's high nibble is the background and its low
// nibble the foreground, so 0x1F is "W+/B" and 0x17 is "W/B", which shows that "+" adds 8 to the
// foreground. 0x9F against 0x1F shows that "*" after the background sets the top bit.
TEST(ColourText, BothWays) {
  struct Case {
    uint8_t attr;
    const char* text;
  };
  for (const Case& c : {Case{0x1F, "W+/B"}, Case{0x17, "W/B"}, Case{0xE0, "N/GR*"}, Case{0x4F, "W+/R"},
                        Case{0x30, "N/BG"}, Case{0x74, "R/W"}, Case{0x9F, "W+/B*"}, Case{0x00, "N/N"},
                        Case{0x5A, "G+/RB"}}) {
    EXPECT_EQ(colourText(c.attr), c.text);
    EXPECT_EQ(parseColourText(c.text), c.attr) << c.text;
  }
  struct Parse {
    const char* text;
    std::optional<uint8_t> attr;
  };
  // Parsing alone accepts more than colourText produces: any letter case, spaces around the parts,
  // a missing background (read as N, so "W" is 0x07), numbers 0 to 15, and "*" on the foreground
  // part, which still sets the top bit (0x97). Numbers past 15, unknown letters and a third part
  // give nullopt.
  for (const Parse& p : {Parse{"w+/b", 0x1F}, Parse{"GB/RG", 0x63}, Parse{"W", 0x07}, Parse{"15/1", 0x1F},
                         Parse{" n / w ", 0x70}, Parse{"W*/B", 0x97}, Parse{"16/1", std::nullopt},
                         Parse{"Q/B", std::nullopt}, Parse{"W/B/R", std::nullopt}})
    EXPECT_EQ(parseColourText(p.text), p.attr) << p.text;
}

// Runs the console function registered under name with the given arguments and hands back its
// result.
Value call(Runtime& rt, const char* name, std::vector<Value> args) {
  return kob::testing::callRegistered(rt, name, std::move(args));
}

Value num(double n) { return Value::number(n); }

TEST(ConsoleFunctions, SaveSetAttrRestoreGetAttr) {
  Runtime rt;
  registerConsoleFunctions(rt);
  Screen& s = rt.service<Console>().screen();
  s.write(2, 2, "Saldo \xD9", 0x17);
  // The saved text is a 4-byte header plus 4 bytes per cell. Rows 2 to 3 by columns 2 to 9 is 2 ×
  // 8 = 16 cells, hence 4 + 64.
  Value box = call(rt, "SAVEBOX", {num(2), num(2), num(3), num(9)});
  ASSERT_TRUE(box.isText());
  EXPECT_EQ(box.asText().size(), 4u + 16u * 4u);
  // Recolours row 2, columns 2 to 4, to 0x4F and returns those cells as they were before, so
  // before holds the old 0x17 colours checked at the end.
  Value before = call(rt, "SETATTR", {num(2), num(2), num(2), num(4), num(0x4F)});
  EXPECT_EQ(call(rt, "GETATTR", {num(2), num(3)}).asNumber(), 0x4F);
  // Column 5 lies outside the recoloured range and keeps the colour it was written with; the text
  // check below shows SETATTR leaves glyphs alone.
  EXPECT_EQ(call(rt, "GETATTR", {num(2), num(5)}).asNumber(), 0x17);
  EXPECT_EQ(s.rowText(2), "  Saldo Ù");
  // Wipes rows 2 to 3 so that the restore below has to bring back both text and colours from the
  // box alone.
  s.clearRect(2, 0, 3, 20, 0x07);
  call(rt, "RESTOREBOX", {box});
  EXPECT_EQ(s.rowText(2), "  Saldo Ù");
  EXPECT_EQ(s.attrAt(2, 3), 0x17);
  call(rt, "RESTOREBOX", {Value::text("junk")});  // not a box: nothing happens
  EXPECT_EQ(s.rowText(2), "  Saldo Ù");
  ASSERT_TRUE(before.isText());
  EXPECT_EQ(SavedBox::decode(before.asText())->cells.at(0).attr, 0x17);
}

TEST(ConsoleFunctions, SpinStepsAtMostEveryTenthOfASecond) {
  Runtime rt;
  registerConsoleFunctions(rt);
  Console& con = rt.service<Console>();
  FakeClock& clock = con.headless()->fakeClock();
  con.screen().put(5, 5, Cell{U' ', 0x1E});
  struct Step {
    int64_t advance;
    char32_t want;
  };
  for (const Step& st : {Step{0, U'|'}, Step{50, U'|'}, Step{50, U'/'}, Step{99, U'/'}, Step{1, U'-'},
                         Step{100, U'\\'}, Step{100, U'|'}}) {
    clock.advance(st.advance);
    call(rt, "SPIN", {num(5), num(5)});
    EXPECT_EQ(con.screen().glyphAt(5, 5), st.want) << clock.nowMs();
    EXPECT_EQ(con.screen().attrAt(5, 5), 0x1E);
  }
  // Default place: the middle of the screen.
  clock.advance(100);
  // With no arguments the middle cell is used; it shows "/" because the sequence carries on from
  // the "|" drawn last above.
  call(rt, "SPIN", {});
  EXPECT_EQ(con.screen().glyphAt(con.screen().maxRow() / 2, con.screen().maxCol() / 2), U'/');
}

TEST(ConsoleFunctions, WidenTheScreenAndComeBack) {
  Runtime rt;
  registerConsoleFunctions(rt);
  Console& con = rt.service<Console>();
  Screen& s = con.screen();
  s.clear(0x17);
  s.write(0, 0, "Menu principale", 0x70);
  con.setInsertMode(true);
  // Widening with 200 makes the screen 201 columns wide and returns an 8-item array of the old
  // state, whose first two items are the old row count 35 and column count 128.
  Value saved = call(rt, "SAVESCREENAPP", {num(200)});
  ASSERT_TRUE(saved.isArray());
  ASSERT_EQ(saved.asArray()->items.size(), 8u);
  EXPECT_EQ(saved.asArray()->items[0].asNumber(), 35);
  EXPECT_EQ(saved.asArray()->items[1].asNumber(), 128);
  EXPECT_EQ(s.cols(), 201);
  EXPECT_EQ(s.rowText(0), "");
  EXPECT_EQ(s.attrAt(0, 200), 0x70);  // cleared in the colour of the first cell
  s.write(0, 150, "colonna larga", 0x1F);
  // Insert mode is changed after the save, so the restore below must bring it back to true from
  // the saved array.
  con.setInsertMode(false);
  call(rt, "RESTSCREENAPP", {saved});
  EXPECT_EQ(s.cols(), 128);
  EXPECT_EQ(s.rows(), 35);
  EXPECT_EQ(s.rowText(0), "Menu principale");
  EXPECT_EQ(s.attrAt(34, 127), 0x17);
  EXPECT_TRUE(con.insertMode());
  // Without columns only the state is returned.
  Value plain = call(rt, "SAVESCREENAPP", {});
  // Without a width neither the size nor the text changes.
  EXPECT_EQ(s.cols(), 128);
  EXPECT_EQ(s.rowText(0), "Menu principale");
  // Something that is not a saved console changes nothing.
  call(rt, "RESTSCREENAPP", {Value::text("x")});
  EXPECT_EQ(s.cols(), 128);
  ASSERT_TRUE(plain.isArray());
}

}  // namespace
}  // namespace kob
