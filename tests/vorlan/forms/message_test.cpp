// MESSAGE: centring, lines and their limits, colours and positions, and the
// three ways of waiting.
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "vorlan/forms/message/message.h"

namespace kob::forms::test {
namespace {

class MessageTest : public FormsTest {
 protected:
  Window* windowOf(const Value& v) { return dynamic_cast<Window*>(v.asObject()); }
};

TEST_F(MessageTest, ThreeLinesCentredWithoutPosition) {
  paintBackground();
  const std::vector<Cell> before = cells();
  Value v = call("MESSAGE", {txt("Prima\xA7Seconda riga\xA7Terza")});
  Window* w = windowOf(v);
  ASSERT_NE(w, nullptr);
  const Screen& s = screen();
  // 35 rows, 128 columns: top (34 - 3) / 2 = 15, width 20, left (127 - 20) / 2 = 53
  EXPECT_EQ(rowSlice(s, 16, 53, 20), "       Prima");
  EXPECT_EQ(rowSlice(s, 17, 53, 20), "    Seconda riga");
  EXPECT_EQ(rowSlice(s, 18, 53, 20), "       Terza");
  for (int r : {14, 15, 16, 18, 19, 20}) EXPECT_EQ(s.attrAt(r, 53), 0xE0) << r;
  const WindowGeometry& g = w->geometry();
  EXPECT_EQ(g.boxTop, 13);
  EXPECT_EQ(g.boxLeft, 51);
  EXPECT_EQ(g.boxBottom, 21);
  EXPECT_EQ(g.boxRight, 74);
  EXPECT_EQ(g.style, 1);
  EXPECT_EQ(s.cell(13, 51), (Cell{glyph::kTopLeft, 0xE0}));
  EXPECT_EQ(s.cell(21, 74), (Cell{glyph::kBottomRight, 0xE0}));
  EXPECT_EQ(s.glyphAt(13, 71), U'?');
  EXPECT_EQ(s.attrAt(22, 60), 0x08);  // shadow
  EXPECT_EQ(rowSlice(s, 15, 52, 22), "");  // two blank rows above the text
  EXPECT_EQ(rowSlice(s, 20, 52, 22), "");  // and two below
  w->close(rt);
  EXPECT_EQ(cells(), before);
}

TEST_F(MessageTest, ColourAndPositionGiven) {
  Value v = call("MESSAGE", {txt("x"), Value::logical(false), num(0x1F), num(5), num(10)});
  Window* w = windowOf(v);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(screen().cell(6, 19), (Cell{U'x', 0x1F}));
  EXPECT_EQ(w->geometry().boxTop, 3);
  EXPECT_EQ(w->geometry().boxLeft, 8);
  w->close(rt);
  // a colour text, and a top without a left: centred across
  Value t = call("MESSAGE", {txt("y"), Value(), txt("W+/R"), num(5)});
  EXPECT_EQ(screen().cell(6, 62), (Cell{U'y', 0x4F}));
  windowOf(t)->close(rt);
}

TEST_F(MessageTest, LongLinesAreCutAndExtraLinesDropped) {
  Value v = call("MESSAGE", {Value::text(std::string(200, 'a') + "\xA7" + "b")});
  // width 127 - 4 = 123, left (127 - 123) / 2 = 2
  const int row = (34 - 2) / 2 + 1;
  EXPECT_EQ(rowSlice(screen(), row, 2, 123), std::string(123, 'a'));
  EXPECT_NE(screen().glyphAt(row, 125), U'a');
  EXPECT_EQ(screen().glyphAt(row, 1), U' ');
  windowOf(v)->close(rt);
  std::string many;
  for (int i = 0; i < 40; ++i) many += "L" + std::to_string(i) + (i < 39 ? "\xA7" : "");
  Value m = call("MESSAGE", {Value::text(many)});
  // at most 34 - 4 = 30 lines, from row (34 - 30) / 2 + 1 = 3
  EXPECT_EQ(findText(screen(), "L0").first, 3);
  EXPECT_EQ(findText(screen(), "L29").first, 32);
  EXPECT_EQ(findText(screen(), "L30").first, -1);
  windowOf(m)->close(rt);
}

TEST_F(MessageTest, WaitsUpToSecondsOrFirstKey) {
  paintBackground();
  const std::vector<Cell> before = cells();
  FakeClock& clock = backend->fakeClock();
  backend->pause(5000);
  backend->key('x');
  const int64_t start = clock.nowMs();
  call("MESSAGE", {txt("Attendere\xA7...\xA7prego"), num(2)});
  EXPECT_EQ(clock.nowMs() - start, 2000);
  EXPECT_EQ(backend->scriptLeft(), 2u);  // the rest of the pause and the key stay
  EXPECT_EQ(cells(), before);
  EXPECT_GE(findText(firstWait(), "Attendere").first, 0);
  backend->clearScript();
  backend->pause(500);
  backend->mouse(key::kMouseMove, 1, 1);  // a move does not end the wait
  backend->key('x');
  const int64_t second = clock.nowMs();
  call("MESSAGE", {txt("Attendere"), num(2)});
  EXPECT_EQ(clock.nowMs() - second, 500);
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_EQ(cells(), before);
}

TEST_F(MessageTest, WaitsForKeyOrLeftClick) {
  paintBackground();
  const std::vector<Cell> before = cells();
  backend->mouse(key::kMouseMove, 2, 2);
  backend->mouse(key::kRightDown, 2, 2);
  backend->mouse(key::kLeftDown, 2, 2);
  Value v = call("MESSAGE", {txt("Premere un tasto"), Value::logical(true)});
  EXPECT_NE(windowOf(v), nullptr);
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_EQ(cells(), before);
  backend->key(key::kEnter);
  call("MESSAGE", {txt("Premere un tasto"), Value::logical(true)});
  EXPECT_EQ(cells(), before);
  // without keys the wait fails at once and leaves the screen as it was
  EXPECT_THROW(call("MESSAGE", {txt("Nessun tasto"), Value::logical(true)}), InputExhausted);
  EXPECT_EQ(cells(), before);
}

}  // namespace
}  // namespace kob::forms::test
