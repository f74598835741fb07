// The multiple-choice list (FLAGARRAY): marking several rows, confirming
// with F10, cancelling with Esc or a right click, F5 and F6, the marks on
// screen.
#include <gtest/gtest.h>

#include "picklist_fixture.h"
#include "platform/console/keys.h"
#include "platform/lang/variables.h"

namespace kob::forms::test {
namespace {

using namespace kob::key;

class FlagArrayTest : public PickListTest {
 protected:
  // Runs FLAGARRAY over four labels with the marks given; returns its result
  // and leaves the marks in `marks`.
  bool runFlags(std::vector<bool>& marks) {
    const Value f = flags(marks);
    const Value pair = Value::array({texts({"Gennaio", "Febbraio", "Marzo", "Aprile"}), f});
    const Value r = call("FLAGARRAY", {pair, num(4), num(10)});
    marks = marksOf(f);
    return r.asLogical();
  }
};

TEST_F(FlagArrayTest, MarksSeveralRowsAndKeepsThemOnlyWhenConfirmed) {
  struct Case {
    std::vector<int> keys;
    std::vector<bool> start;
    bool confirmed;
    std::vector<bool> want;
  };
  const Case cases[] = {
      {{kSpace, kDown, kDown, kEnter, kF10}, {false, false, false, false}, true, {true, false, true, false}},
      {{kDown, kSpace, kEsc}, {false, false, true, false}, false, {false, false, true, false}},
      {{kSpace, kDown, kSpace, kF10}, {true, false, false, true}, true, {false, true, false, true}},
      {{kF6, kF10}, {false, true, false, false}, true, {true, true, true, true}},
      {{kF5, kF10}, {true, true, false, true}, true, {false, false, false, false}},
      {{kF6, kEsc}, {false, false, false, false}, false, {false, false, false, false}},
      {{kSpace, kEnter}, {false, false, false, false}, false, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<int> keys = c.keys;
    if (keys.back() == kEnter) keys.push_back(kRightDown);  // Enter toggles: a right click ends
    for (int k : keys) {
      if (k == kRightDown) backend->mouse(kRightDown, 6, 12);
      else backend->key(k);
    }
    std::vector<bool> marks = c.start;
    EXPECT_EQ(runFlags(marks), c.confirmed);
    EXPECT_EQ(marks, c.want);
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
}

// The after-key expression reads the flags as the marks stand at that
// moment; Esc still gives them back their values.
TEST_F(FlagArrayTest, AfterKeyExpressionSeesTheMarksAsTheyChange) {
  const Value f = flags({false, false, false, false});
  Variables& vars = rt.service<Variables>();
  vars.setPublic("FL", f);
  vars.setPublic("SEEN", txt(""));
  const Value pair = Value::array({texts({"Gennaio", "Febbraio", "Marzo", "Aprile"}), f});
  backend->keys({kSpace, kF6, kF5, kDown, kSpace, kEsc});
  const Value r = call("FLAGARRAY", {pair, num(4), num(10), Value(), Value(), Value(), Value(), Value(),
                                     txt("SEEN := SEEN + Iif(FL[1], 'X', '-') + Iif(FL[2], 'X', '-') + ' '")});
  EXPECT_FALSE(r.asLogical());
  EXPECT_EQ(vars.text("SEEN"), "X- XX -- -- -X ");
  EXPECT_EQ(marksOf(f), (std::vector<bool>{false, false, false, false}));
}

TEST_F(FlagArrayTest, ShowsTheMarkBeforeEachChosenLabel) {
  backend->keys({kDown, kSpace, kEsc});
  std::vector<bool> marks{true, false, false, false};
  runFlags(marks);
  // the screen as it stood before Esc: rows 5.. inside the frame at (4, 10)
  const Screen& s = backend->snapshots.back();
  EXPECT_EQ(rowSlice(s, 5, 11, 9), "\xE2\x80\xA2 Gennaio");
  EXPECT_EQ(rowSlice(s, 6, 11, 10), "\xE2\x80\xA2 Febbraio");
  EXPECT_EQ(rowSlice(s, 7, 11, 7), "  Marzo");
  const std::string bar = s.rowText(9);
  EXPECT_NE(bar.find("F5"), std::string::npos) << bar;
  EXPECT_NE(bar.find("F10"), std::string::npos) << bar;
}

TEST_F(FlagArrayTest, DoubleClickTogglesAndEmptyListReturnsFalse) {
  backend->mouse(kLeftDouble, 7, 13);  // the third row
  backend->key(kF10);
  std::vector<bool> marks(4, false);
  EXPECT_TRUE(runFlags(marks));
  EXPECT_EQ(marks, (std::vector<bool>{false, false, true, false}));
  const Value empty = Value::array({texts({}), flags({})});
  EXPECT_FALSE(call("FLAGARRAY", {empty}).asLogical());
  EXPECT_FALSE(call("FLAGARRAY", {txt("x")}).asLogical());
}

}  // namespace
}  // namespace kob::forms::test
