// Form reader: moves between fields, wrap-around, entry conditions, exit
// steps, mouse jumps, hot keys and running out of scripted keys.
#include "platform/widgets/form_reader.h"

#include <vector>

#include "platform/widgets/clipboard.h"
#include "tests/platform/widgets/widget_fixture.h"

namespace kob::widgets {
namespace {

// Runs a form reader over three field editors and checks how it moves between them and when it
// ends. The fixture makes three 3-character text fields on rows 2, 3 and 4 at column 10. Each
// field's entry condition logs its 1-based number into tried and allows entry unless refuse is
// set; each exit step logs into left and returns validOk. Tests script keys and mouse events, call
// read, then check the fields entered, the last exit state, the position and the variables. When
// scripted input runs out before the read ends, read throws InputExhausted.
class FormReaderTest : public testing::WidgetTest {
 protected:
  // Three text fields on rows 2, 3, 4 at column 10; entries are logged.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto f = makeRef<FieldEditor>(rt, 2 + i, 10, ValueAccessor::ofVariable(vars[i]), "");
      // Called on each attempt to enter the field, refused ones included, so tried records the
      // order of attempts.
      f->setEntryCondition([this, i](FieldEditor&) {
        tried.push_back(i + 1);
        return !refuse[i];
      });
      // A false result keeps the cursor in the field, as the failed exit step test shows.
      f->setExitStep([this, i](FieldEditor&) {
        left.push_back(i + 1);
        return validOk[i];
      });
      form.add(f);
    }
  }

  Value vars[3] = {Value::text("aaa"), Value::text("bbb"), Value::text("ccc")};
  bool refuse[3] = {false, false, false};
  bool validOk[3] = {true, true, true};
  std::vector<int> tried;
  std::vector<int> left;
  FormReader form{rt};
};

TEST_F(FormReaderTest, MovesAndWrapsAtBothEnds) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<int> entered;
  } cases[] = {
      {"enter and tab go down, wrap to the first", {key::kEnter, key::kTab, key::kDown, key::kEsc}, {1, 2, 3, 1}},
      {"up from the first wraps to the last", {key::kUp, key::kUp, key::kEsc}, {1, 3, 2}},
      {"shift-tab goes up", {key::kTab, key::kShiftTab, key::kEsc}, {1, 2, 1}},
      {"ctrl-end last, ctrl-home first", {key::kCtrlEnd, key::kCtrlHome, key::kEsc}, {1, 3, 1}},
      {"wheel moves like arrows", {key::kWheelBackward, key::kWheelForward, key::kEsc}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same form is read again for each case; tried is cleared so each case has its own log,
    // and each read begins at field 1.
    tried.clear();
    for (int k : c.keys) script.key(k);
    form.read();
    EXPECT_EQ(tried, c.entered);
    EXPECT_EQ(form.lastExitState(), ExitState::Escape);
  }
}

TEST_F(FormReaderTest, RefusedEntryIsPassedInTheDirectionOfTheMove) {
  refuse[1] = true;
  script.keys({key::kEnter, key::kUp, key::kUp, key::kEsc});
  form.read();
  // 1 -> (2 refused) -> 3 -> up: (2 refused) -> 1 -> up wraps to 3.
  EXPECT_EQ(tried, (std::vector<int>{1, 2, 3, 2, 1, 3}));
  EXPECT_EQ(form.position(), 3);
}

TEST_F(FormReaderTest, NoEnterableFieldEndsTheRead) {
  refuse[0] = refuse[1] = refuse[2] = true;
  form.read();  // no key scripted: it must not wait
  EXPECT_EQ(tried, (std::vector<int>{1, 2, 3}));
  // With every field refused, the read ends with the When exit state.
  EXPECT_EQ(form.lastExitState(), ExitState::When);
}

TEST_F(FormReaderTest, TypedValueIsAssignedAndEscapeUndoesOnlyTheCurrentField) {
  // Typing over aaa replaces the first two characters; Enter assigns and moves on.
  type("xy\r");  // field 1 becomes "xya"
  type("zz");    // field 2 edited ...
  script.key(key::kEsc);  // ... and undone
  EXPECT_TRUE(form.read());
  EXPECT_EQ(vars[0].asText(), "xya");
  EXPECT_EQ(vars[1].asText(), "bbb");
  EXPECT_EQ(left, (std::vector<int>{1})) << "Esc skips the exit step";
}

TEST_F(FormReaderTest, FailedExitStepKeepsTheCursor) {
  validOk[0] = false;
  script.keys({key::kEnter, key::kEnter});
  // Each Enter runs the failing exit step and stays, so left gets 1 twice and the keys run out
  // with no other field entered.
  EXPECT_THROW(form.read(), InputExhausted);
  EXPECT_EQ(left, (std::vector<int>{1, 1}));
  EXPECT_EQ(tried, (std::vector<int>{1}));
}

TEST_F(FormReaderTest, AutoEndWhenTheLastPositionIsTyped) {
  // field() counts from 1, so this is the first field; with auto-end, filling its last position
  // ends it even though confirm is set.
  form.field(1).setAutoEnd(true);
  rt.settings().confirm = true;
  type("123");  // fills "aaa": the field ends by itself
  script.key(key::kEsc);
  form.read();
  EXPECT_EQ(vars[0].asText(), "123");
  EXPECT_EQ(tried, (std::vector<int>{1, 2}));
}

TEST_F(FormReaderTest, ConfirmKeepsAFullFieldUntilEnter) {
  rt.settings().confirm = true;
  type("1234");  // the fourth key is refused
  script.keys({key::kEnter, key::kEsc});
  form.read();
  EXPECT_EQ(vars[0].asText(), "123");
  EXPECT_EQ(tried, (std::vector<int>{1, 2}));
}

TEST_F(FormReaderTest, MouseClickJumpsToAnotherField) {
  script.mouse(key::kLeftDown, 4, 11);  // field 3
  script.mouse(key::kLeftDown, 4, 12);  // inside field 3: cursor to its third column
  type("Q");  // the last position: the field ends by itself
  script.key(key::kEsc);
  form.read();
  // tried shows 1, then 3 from the first click, then 1 again after field 3 ends and the move
  // wraps.
  EXPECT_EQ(tried, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(vars[2].asText(), "ccQ");
}

TEST_F(FormReaderTest, ClickInsideTheFieldMovesTheCursor) {
  script.mouse(key::kLeftDown, 2, 12);
  type("Q\r");
  script.key(key::kEsc);
  form.read();
  EXPECT_EQ(vars[0].asText(), "aaQ");
}

TEST_F(FormReaderTest, RightClickOutsideMeansEscape) {
  type("x");
  script.mouse(key::kRightDown, 20, 100);
  form.read();
  EXPECT_EQ(form.lastExitState(), ExitState::Escape);
  EXPECT_EQ(vars[0].asText(), "aaa");
}

TEST_F(FormReaderTest, HotKeyCanConfirmTheForm) {
  con.hotKeys().bind(key::kF10, [this](Runtime&, int) {
    // Setting the Write exit state on the current field makes the read end with its edit kept.
    form.current()->setExitState(ExitState::Write);
    return Value::logical(true);
  });
  type("k");
  script.key(key::kF10);
  EXPECT_TRUE(form.read());
  EXPECT_EQ(form.lastExitState(), ExitState::Write);
  EXPECT_EQ(vars[0].asText(), "kaa");
}

TEST_F(FormReaderTest, RunningOutOfKeysFailsAtOnce) {
  type("ab");
  // Without a final Esc the read needs more keys, and it fails at once instead of waiting.
  EXPECT_THROW(form.read(), InputExhausted);
}

TEST_F(FormReaderTest, FieldsAreDrawnWithTheirColours) {
  form.field(1).setColors(0x1E, 0x4F);
  form.display();
  EXPECT_EQ(con.screen().attrAt(2, 10), 0x1E);
  script.keys({key::kEsc});
  form.read();
  EXPECT_EQ(row(2).substr(10), "aaa");
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

// kill ends the read from inside a hot key: the typed zz is not assigned and no exit step runs.
TEST_F(FormReaderTest, KillFromAHotKeyEndsAtOnceWithoutAssigning) {
  con.hotKeys().bind(key::kF5, [this](Runtime&, int) {
    form.kill();
    return Value();
  });
  type("zz");
  script.key(key::kF5);
  form.read();
  EXPECT_TRUE(form.killed());
  EXPECT_EQ(vars[0].asText(), "aaa");
  EXPECT_TRUE(left.empty());
}

TEST_F(FormReaderTest, AcceleratorAndFailedCheckJumps) {
  const struct {
    ExitState state;
    int target;
  } cases[] = {{ExitState::Shortcut, 3}, {ExitState::JumpFailed, 2}, {ExitState::MouseHit, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    tried.clear();
    // c is captured by value because the binding outlives the loop iteration.
    con.hotKeys().bind(key::kF6, [this, c](Runtime&, int) {
      form.setNextField(c.target);
      form.current()->setExitState(c.state);
      return Value();
    });
    script.keys({key::kF6, key::kEsc});
    form.read();
    EXPECT_EQ(tried, (std::vector<int>{1, c.target}));
    EXPECT_EQ(form.position(), c.target);
  }
}

// A block as the expression compiler would make one: no argument reads the
// variable, one argument writes it.
class VarBlock : public BlockData {
 public:
  explicit VarBlock(Value* var) : var_(var) {}
  // With no argument the block reads the variable, with one it writes it, and either way it
  // returns the value.
  Value call(Runtime&, std::span<const Value> args) override {
    if (!args.empty()) *var_ = args[0];
    return *var_;
  }

 private:
  Value* var_;
};

TEST_F(FormReaderTest, GetSetBlockAsValueAccessor) {
  Value target = Value::text("12345");
  // @R inserts the dash only on screen: 12345 shows as 12-345, and typing 67 over the first two
  // digits stores 67345.
  auto f = makeRef<FieldEditor>(rt, 10, 0, ValueAccessor::ofBlock(rt, Value::block(makeRef<VarBlock>(&target))), "@R 99-999");
  FormReader single(rt);
  single.add(f);
  EXPECT_EQ(f->shownText(), "12-345");
  type("67\r");
  script.key(key::kEsc);
  EXPECT_TRUE(single.read());
  EXPECT_EQ(target.asText(), "67345");
  EXPECT_EQ(row(10), "67-345");
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

// Ctrl-X cuts the field to the clipboard, and the scripted Down still reaches its hot key once.
TEST_F(FormReaderTest, CtrlXCutsEvenWhenDownIsAHotKey) {
  int downs = 0;
  con.hotKeys().bind(key::kDown, [&](Runtime&, int) {
    ++downs;
    return Value();
  });
  script.key(key::ctrlLetter('X'), key::kCtrl);
  script.key(key::kDown);
  script.key(key::kEsc);
  form.read();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(rt.service<Clipboard>().text, "aaa");
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

TEST_F(FormReaderTest, InvalidDateKeepsTheCursorInTheField) {
  Value when = Value::date(Date::fromYmd(2024, 1, 15));
  FormReader single(rt);
  single.add(makeRef<FieldEditor>(rt, 8, 0, ValueAccessor::ofVariable(when), ""));
  type("31022024");  // 31/02/2024 does not exist; the last digit fills the field
  script.key(key::kEnter);
  type("\x01" "29");  // Home, then 29/02/2024
  script.key(key::kEnter);
  script.key(key::kEsc);
  single.read();
  EXPECT_EQ(script.beeps(), 2) << "the full field and the Enter were both refused";
  // Home and 29 change only the day, so the date becomes 29/02/2024, which exists, and it is
  // assigned.
  EXPECT_EQ(when.asDate(), Date::fromYmd(2024, 2, 29));
}

}  // namespace
}  // namespace kob::widgets
