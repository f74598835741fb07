// The message boxes: results of every box for scripted keys and clicks, the
// drawing of the box, line breaks and wrapping, and a script that runs out.
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "platform/lang/compiler.h"
#include "vorlan/forms/message/button_face.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::forms::test {
namespace {

// Fixture for the message-box tests. Input is scripted on the fake backend before each call, and
// the screens the backend captured are read back afterwards.
class MsgBoxTest : public FormsTest {
 protected:
  // Events are queued in the order given. The box reads them only once the call starts, so every
  // script has to be in place before `call`.
  void script(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) backend->event(e);
  }
  // The screen while `fn` waits with no input (it then fails at once).
  Screen openBox(const char* fn, const char* text = "Testo") {
    // Clearing the old snapshots means the last one left belongs to this box alone.
    backend->snapshots.clear();
    // With nothing queued, the box is drawn and then throws `InputExhausted` at its first wait.
    // The screen is the only thing kept from this call.
    EXPECT_THROW(call(fn, {Value::text(text)}), InputExhausted);
    EXPECT_FALSE(backend->snapshots.empty());
    // If no snapshot was taken, an empty Screen is returned instead of calling `back()` on an
    // empty vector. `findText` on it then fails the test cleanly.
    return backend->snapshots.empty() ? Screen() : backend->snapshots.back();
  }
};

// Only the key code is set; the other fields of the KeyEvent keep their defaults.
KeyEvent boxKey(int code) { return KeyEvent{code}; }

// Each case queues keys, calls the box on "Confermi?" and compares the result. For example, in
// Yes/No/Cancel, Right, Right, Enter moves focus to the third button and gives 2. In OK/Cancel,
// Tab twice wraps back to OK and gives 1. Both 'S' and 's' answer yes, and Esc and Close are
// ignored by a Yes/No box.
TEST_F(MsgBoxTest, ResultsOfEveryBoxForKeys) {
  struct Case {
    const char* fn;
    std::vector<KeyEvent> keys;
    Value result;
  };
  const Value yes = Value::logical(true), no = Value::logical(false);
  const Case cases[] = {
      {"VRL_MSGINFO", {boxKey(key::kEnter)}, num(1)},
      {"VRL_MSGINFO", {boxKey(key::kEsc)}, num(1)},
      {"VRL_MSGSTOP", {boxKey(key::kEnter)}, num(1)},
      {"VRL_MSGSTOP", {boxKey(key::kClose)}, num(1)},
      {"VRL_MSGEXCLAMATION", {boxKey(key::kRight), boxKey(key::kEnter)}, num(1)},
      {"VRL_MSGOKCANCEL", {boxKey(key::kEnter)}, num(1)},
      {"VRL_MSGOKCANCEL", {boxKey(key::kRight), boxKey(key::kEnter)}, num(2)},
      {"VRL_MSGOKCANCEL", {boxKey(key::kTab), boxKey(key::kTab), boxKey(key::kEnter)}, num(1)},
      {"VRL_MSGOKCANCEL", {boxKey(key::kEsc)}, num(2)},
      {"VRL_MSGOKCANCEL", {boxKey('a')}, num(2)},
      {"VRL_MSGYESNO", {boxKey(key::kEnter)}, yes},
      {"VRL_MSGYESNO", {boxKey(key::kRight), boxKey(key::kEnter)}, no},
      {"VRL_MSGYESNO", {boxKey(key::kLeft), boxKey(key::kEnter)}, no},
      {"VRL_MSGYESNO", {boxKey('n')}, no},
      {"VRL_MSGYESNO", {boxKey('S')}, yes},
      {"VRL_MSGYESNO", {boxKey(key::kEsc), boxKey(key::kClose), boxKey(key::kEnter)}, yes},  // cannot be closed
      {"VRL_MSGNOYES", {boxKey(key::kEnter)}, no},
      {"VRL_MSGNOYES", {boxKey(key::kShiftTab), boxKey(key::kEnter)}, yes},
      {"VRL_MSGNOYES", {boxKey('s')}, yes},
      {"VRL_MSGYESNOCANCEL", {boxKey(key::kEnter)}, num(6)},
      {"VRL_MSGYESNOCANCEL", {boxKey(key::kRight), boxKey(key::kEnter)}, num(7)},
      {"VRL_MSGYESNOCANCEL", {boxKey(key::kRight), boxKey(key::kRight), boxKey(key::kEnter)}, num(2)},
      {"VRL_MSGYESNOCANCEL", {boxKey(key::kShiftTab), boxKey(key::kEnter)}, num(2)},
      {"VRL_MSGYESNOCANCEL", {boxKey(key::kEsc)}, num(2)},
      {"VRL_MSGYESNOCANCEL", {boxKey(key::kClose)}, num(2)},
      {"VRL_MSGRETRYCANCEL", {boxKey(key::kEnter)}, num(4)},
      {"VRL_MSGRETRYCANCEL", {boxKey(key::kRight), boxKey(key::kEnter)}, num(2)},
      {"VRL_MSGRETRYCANCEL", {boxKey('r')}, num(4)},
      {"VRL_MSGRETRYCANCEL", {boxKey(key::kEsc)}, num(2)},
  };
  // The screen is painted first, so a box that left even one cell changed would differ from
  // `before`.
  paintBackground();
  const std::vector<Cell> before = cells();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " after " + std::to_string(c.keys.size()) + " keys");
    script(c.keys);
    Value got = call(c.fn, {txt("Confermi?")});
    // The type is checked on its own, so a Yes/No box returning a number instead of a logical is
    // reported as such.
    EXPECT_EQ(got.type(), c.result.type());
    EXPECT_TRUE(got.sameAs(c.result));
    // Zero keys left shows the box read every queued event, including the Esc and Close that the
    // Yes/No case expects it to ignore.
    EXPECT_EQ(backend->scriptLeft(), 0u);
    // The box must put back every cell it covered before returning.
    EXPECT_EQ(cells(), before);
  }
}

// Each button is located by its caption as drawn, and its colour must match its focus. A left
// click on it must then end the box with that button's result.
TEST_F(MsgBoxTest, MouseClicksOnButtonsAndCloseBox) {
  struct Case {
    const char* fn;
    std::vector<std::string> captions;  // as drawn, focused first
    std::vector<int> results;
  };
  const Case cases[] = {
      {"VRL_MSGINFO", {"►   OK   ◄"}, {1}},
      {"VRL_MSGOKCANCEL", {"►   OK   ◄", " Annulla  "}, {1, 2}},
      {"VRL_MSGYESNO", {"►   Sì   ◄", "    No    "}, {6, 7}},
      {"VRL_MSGNOYES", {"    Sì    ", "►   No   ◄"}, {6, 7}},
      {"VRL_MSGYESNOCANCEL", {"►   Sì   ◄", "    No    ", " Annulla  "}, {6, 7, 2}},
      {"VRL_MSGRETRYCANCEL", {"►Riprova ◄", " Annulla  "}, {4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fn);
    // This call only gives the button positions. The next call draws the same box and reads the
    // queued click.
    const Screen box = openBox(c.fn);
    for (size_t i = 0; i < c.captions.size(); ++i) {
      auto [row, col] = findText(box, c.captions[i]);
      ASSERT_GE(row, 0) << c.captions[i] << "\n" << box.dumpText();
      const bool focused = c.captions[i].starts_with("►");
      // A focused caption begins with "►" and has the focus colour; the others have the plain
      // button colour.
      EXPECT_EQ(box.attrAt(row, col), focused ? ButtonLook::kFocus : MessageBoxLook::kButton);
      // Column `col + 3` falls inside the ten-column caption, past the focus marker, so the click
      // lands on the button itself.
      backend->mouse(key::kLeftDown, row, col + 3);
      Value got = call(c.fn, {txt("Testo")});
      const int want = c.results[i];
      // Yes/No boxes return a logical, so the expected code is turned into true only for the Yes
      // result. Clicking No (7) must give false.
      if (std::string(c.fn) == "VRL_MSGYESNO" || std::string(c.fn) == "VRL_MSGNOYES")
        EXPECT_EQ(got.asLogical(), want == kResultYes);
      else
        EXPECT_EQ(got.asNumber(), want);
    }
  }
  // the close box of the title bar: Cancel where there is one, nothing in a
  // Yes/No box
  const Screen box = openBox("VRL_MSGYESNOCANCEL");
  // " ATTENZIONE " is the default title. The close box is the first X found scanning right along
  // the title row.
  auto [row, col] = findText(box, " ATTENZIONE ");
  ASSERT_GE(row, 0);
  int xcol = col;
  while (box.glyphAt(row, xcol) != U'X') ++xcol;
  // In a box with Cancel, clicking the close box gives 2.
  backend->mouse(key::kLeftDown, row, xcol);
  EXPECT_EQ(call("VRL_MSGYESNOCANCEL", {txt("Testo")}).asNumber(), 2);
  // A click inside the box but off every button is consumed without ending it. Enter then picks
  // the focused Yes, giving 6.
  backend->mouse(key::kLeftDown, row + 1, xcol);  // inside, not on a button
  backend->key(key::kEnter);
  EXPECT_EQ(call("VRL_MSGYESNOCANCEL", {txt("Testo")}).asNumber(), 6);
  const Screen yn = openBox("VRL_MSGYESNO");
  auto [r2, c2] = findText(yn, " ATTENZIONE ");
  int x2 = c2;
  while (yn.glyphAt(r2, x2) != U'X') ++x2;
  // In a Yes/No box the close-box click changes nothing. Right then moves to No, and Enter gives
  // false.
  backend->mouse(key::kLeftDown, r2, x2);
  backend->key(key::kRight);
  backend->key(key::kEnter);
  EXPECT_FALSE(call("VRL_MSGYESNO", {txt("Testo")}).asLogical());
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(MsgBoxTest, DrawsTitleIconLinesAndButtons) {
  backend->key(key::kEnter);
  // Both `\xA7` and `\n` break the text, giving three lines under the title "ERRORE!!!".
  EXPECT_EQ(call("VRL_MSGSTOP", {txt("Riga uno\xA7Riga due\nRiga tre"), txt("ERRORE!!!")}).asNumber(), 1);
  const Screen& s = firstWait();
  auto [trow, tcol] = findText(s, " ERRORE!!! ");
  ASSERT_GE(trow, 0) << s.dumpText();
  EXPECT_EQ(s.attrAt(trow, tcol), MessageBoxLook::kTitle);
  // The title starts two columns right of the frame's top-left corner.
  EXPECT_EQ(s.glyphAt(trow, tcol - 2), glyph::kTopLeft);
  auto [irow, icol] = findText(s, "(X) Riga uno");
  EXPECT_EQ(irow, trow + 2);
  EXPECT_EQ(s.attrAt(irow, icol), MessageBoxLook::kBody);
  // Lines after the first are indented four columns, under the text that follows "(X) ".
  EXPECT_EQ(findText(s, "Riga due"), std::make_pair(irow + 1, icol + 4));
  EXPECT_EQ(findText(s, "Riga tre"), std::make_pair(irow + 2, icol + 4));
  auto [brow, bcol] = findText(s, "►   OK   ◄");
  // The three text lines take rows irow to irow+2, one row is left blank, and the buttons sit at
  // irow+4.
  EXPECT_EQ(brow, irow + 4);
  EXPECT_EQ(s.glyphAt(brow + 1, bcol), glyph::kH);  // bottom border below the buttons
  // the default title, and the icons of the other kinds
  struct Icon {
    const char* fn;
    const char* icon;
  };
  // No title is passed here, so each kind must show its icon with the default title. Yes/No and
  // OK/Cancel share "(?)".
  for (const Icon& i : {Icon{"VRL_MSGINFO", "(i) Testo"}, Icon{"VRL_MSGEXCLAMATION", "(!) Testo"},
                        Icon{"VRL_MSGYESNO", "(?) Testo"}, Icon{"VRL_MSGOKCANCEL", "(?) Testo"}}) {
    const Screen box = openBox(i.fn);
    EXPECT_GE(findText(box, i.icon).first, 0) << i.fn;
    EXPECT_GE(findText(box, " ATTENZIONE ").first, 0) << i.fn;
  }
}

TEST_F(MsgBoxTest, LongTextWrapsInsideTheScreen) {
  std::string text;
  // Sixty words of eight or nine characters each, about 530 columns, cannot fit on one row, so the
  // text must wrap.
  for (int i = 0; i < 60; ++i) text += "parola" + std::to_string(i) + " ";
  backend->key(key::kEnter);
  EXPECT_EQ(msgInfo(rt, text), kResultOk);
  const Screen& s = firstWait();
  auto [first, col] = findText(s, "parola0 ");
  ASSERT_GE(first, 0);
  for (int i = 0; i < 60; ++i) EXPECT_GE(findText(s, "parola" + std::to_string(i) + " ").first, 0) << i;
  auto [last, lcol] = findText(s, "parola59");
  EXPECT_GT(last, first);
  EXPECT_GE(lcol, col);
  // `lcol + 8` is the column just after "parola59". It must be at least four columns inside the
  // right edge.
  EXPECT_LE(lcol + 8, s.cols() - 4);
  for (int r = 0; r < s.rows(); ++r) EXPECT_EQ(s.glyphAt(r, 0), U' ') << r;  // nothing drawn off the box edge
  // more lines than the screen holds are dropped, the box stays on screen
  std::string many;
  // Eighty one-line entries are more than the screen rows. The box keeps the first lines, drops
  // L79, and still draws its title and OK button.
  for (int i = 0; i < 80; ++i) many += "L" + std::to_string(i) + "\xA7";
  backend->key(key::kEnter);
  backend->snapshots.clear();
  EXPECT_EQ(msgInfo(rt, many, ""), kResultOk);
  const Screen& m = firstWait();
  EXPECT_GE(findText(m, "L0").first, 1);
  EXPECT_EQ(findText(m, "L79").first, -1);
  EXPECT_GE(findText(m, "►   OK   ◄").first, 0);
  EXPECT_GE(findText(m, " ATTENZIONE ").first, 0);  // an empty title is the default one
}

// With no keys at all, each kind of box fails at its first wait yet restores the painted screen.
TEST_F(MsgBoxTest, RunningOutOfKeysFailsAtOnceAndRestoresTheScreen) {
  paintBackground();
  const std::vector<Cell> before = cells();
  for (const char* fn : {"VRL_MSGYESNO", "VRL_MSGSTOP", "VRL_MSGRETRYCANCEL"}) {
    EXPECT_THROW(call(fn, {txt("Nessun tasto")}), InputExhausted) << fn;
    EXPECT_EQ(cells(), before) << fn;
  }
  // A single Right is read, and the box then runs out of input and still throws.
  backend->key(key::kRight);
  EXPECT_THROW(msgYesNo(rt, "Un tasto solo"), InputExhausted);
}

TEST_F(MsgBoxTest, CalledFromExpressions) {
  for (const char* name : {"VRL_MSGINFO", "VRL_MSGSTOP", "VRL_MSGEXCLAMATION", "VRL_MSGOKCANCEL", "VRL_MSGYESNO",
                           "VRL_MSGNOYES", "VRL_MSGYESNOCANCEL", "VRL_MSGRETRYCANCEL", "VRL_MSGBEEP", "VRL_WIN",
                           "MESSAGE", "ALBOX", "FILEBROWSE"})
    EXPECT_TRUE(rt.functions().contains(name)) << name;
  backend->key(key::kEnter);
  EXPECT_TRUE(evaluate(rt, "VRL_MSGYESNO('Confermi?', 'Titolo')").asLogical());
  EXPECT_GE(findText(firstWait(), " Titolo ").first, 0);
  backend->keys({key::kRight, key::kEnter});
  EXPECT_EQ(evaluate(rt, "VRL_MSGRETRYCANCEL('File in uso')").asNumber(), 2);
  backend->key(key::kEnter);
  backend->snapshots.clear();
  // The box shows "(i) " and then Str(12), which is ten columns wide: eight spaces and then 12.
  EXPECT_EQ(evaluate(rt, "VRL_MSGINFO(12)").asNumber(), 1);  // a number shown as Str() shows it
  EXPECT_GE(findText(firstWait(), "(i)         12").first, 0) << firstWait().dumpText();
}

TEST_F(MsgBoxTest, BeepPlaysTheBell) {
  // The count is read first, so beeps made earlier in the fixture do not matter. A single call
  // must add exactly one beep.
  const int before = backend->beeps();
  call("VRL_MSGBEEP", {num(48)});
  EXPECT_EQ(backend->beeps(), before + 1);
}

}  // namespace
}  // namespace kob::forms::test
