// Memo editor: word wrap of Italian text in Windows-1252, the editing keys,
// and the modal editor over scripted keys.
#include "platform/widgets/text_editor.h"

#include "platform/core/codepage.h"
#include "platform/widgets/clipboard.h"
#include "tests/platform/widgets/widget_fixture.h"

namespace kob::widgets {
namespace {

// "La società di Mario è già pronta per l'attività" in Windows-1252.
const std::string kItalian = cp1252::fromUtf8("La società di Mario è già pronta per l'attività");

// Each model line is turned back from Windows-1252 into UTF-8, so the expectations below can be
// written as plain UTF-8 literals.
std::vector<std::string> lines(const TextModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.lineCount(); ++i) out.push_back(cp1252::toUtf8(m.line(i)));
  return out;
}

// At width 20 the first line is exactly 20 characters ("La"=2, blank 3, "società" 10, blank 11,
// "di" 13, blank 14, "Mario" 19, blank 20): the blank at a break stays at the end of the line it
// closes. softEnd marks lines ended by wrapping, so the last line is false.
TEST(TextModel, WrapsItalianTextAtBlanks) {
  TextModel m(kItalian, 20);
  EXPECT_EQ(lines(m), (std::vector<std::string>{"La società di Mario ", "è già pronta per ", "l'attività"}));
  EXPECT_EQ(m.text(), kItalian) << "soft breaks are not part of the text";
  EXPECT_TRUE(m.softEnd(0));
  EXPECT_FALSE(m.softEnd(2));
}

// With no blank to break at, the word is cut every 10 characters: 26 letters give 10, 10 and 6.
TEST(TextModel, LongWordIsCutAtTheWidth) {
  TextModel m("precipitevolissimevolmente", 10);
  EXPECT_EQ(lines(m), (std::vector<std::string>{"precipitev", "olissimevo", "lmente"}));
}

TEST(TextModel, HardBreaksSurviveAndPasteMakesLines) {
  // Width 0 wraps nothing here. Both "\r\n" and a lone "\n" end a line, and text() writes every
  // hard break back as "\r\n".
  TextModel m("uno\r\ndue\nfine", 0);
  EXPECT_EQ(lines(m), (std::vector<std::string>{"uno", "due", "fine"}));
  EXPECT_EQ(m.text(), "uno\r\ndue\r\nfine");
  TextModel p("", 0);
  // The pasted string is 5 bytes with a trailing NUL; it still yields just the lines "a" and "b".
  p.paste(std::string("a\r\nb\0", 5));
  EXPECT_EQ(lines(p), (std::vector<std::string>{"a", "b"}));
}

// Each case builds a fresh model from `start` at width `wrap`, runs `act`, then checks the lines
// and the zero-based cursor row and column.
TEST(TextModel, EditingKeysTable) {
  struct Case {
    const char* name;
    std::string start;
    int wrap;
    std::function<void(TextModel&)> act;
    std::vector<std::string> lines;
    int row, col;
  } cases[] = {
      {"typing in the middle rewraps and the cursor follows", "aaaa bbbb cccc", 10,
       [](TextModel& m) {
         // Inserting " xyz" at column 4 gives "aaaa xyz bbbb cccc"; at width 10 "bbbb" no longer
         // fits after "aaaa xyz " (9 characters), so it moves down, and the cursor ends at 4+4 =
         // column 8.
         m.moveTo(0, 4);
         for (char c : std::string(" xyz")) m.type(static_cast<unsigned char>(c));
       },
       {"aaaa xyz ", "bbbb cccc"}, 0, 8},
      {"typing past the end pads with blanks", "ab", 0, [](TextModel& m) { m.moveTo(0, 4); m.type('z'); },
       {"ab  z"}, 0, 5},
      {"overwrite replaces", "abc", 0, [](TextModel& m) { m.setInsertMode(false); m.type('X'); }, {"Xbc"}, 0, 1},
      {"enter splits in insert mode", "abcd", 0, [](TextModel& m) { m.moveTo(0, 2); m.newLine(); },
       {"ab", "cd"}, 1, 0},
      {"enter in overwrite mode adds a line at the end", "abcd", 0,
       [](TextModel& m) { m.setInsertMode(false); m.newLine(); }, {"abcd", ""}, 1, 0},
      {"backspace in column 1 does nothing", "ab\r\ncd", 0, [](TextModel& m) { m.moveTo(1, 0); m.backspace(); },
       {"ab", "cd"}, 1, 0},
      {"del at the end joins the next line", "ab\r\ncd", 0, [](TextModel& m) { m.moveTo(0, 3); m.deleteChar(); },
       {"ab cd"}, 0, 3},
      {"ctrl-y deletes the line", "ab\r\ncd\r\nef", 0, [](TextModel& m) { m.moveTo(1, 1); m.deleteLine(); },
       {"ab", "ef"}, 1, 0},
      {"ctrl-y on the only line empties it", "abc", 0, [](TextModel& m) { m.deleteLine(); }, {""}, 0, 0},
      {"ctrl-t deletes the word", "uno due tre", 0, [](TextModel& m) { m.moveTo(0, 4); m.deleteWordRight(); },
       {"uno tre"}, 0, 4},
      {"tab to the next stop", "ab", 0, [](TextModel& m) { m.moveTo(0, 1); m.tab(); }, {"a   b"}, 0, 4},
      {"deleting pulls the next line up", "aaaa bbbb cccc", 10,
       [](TextModel& m) { m.moveTo(0, 0); for (int i = 0; i < 5; ++i) m.deleteChar(); }, {"bbbb cccc"}, 0, 0},
      {"clear", "abc\r\ndef", 0, [](TextModel& m) { m.clear(); }, {""}, 0, 0},
  };
  // SCOPED_TRACE tags any failure with the case's name, since all cases share one test.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextModel m(c.start, c.wrap);
    c.act(m);
    EXPECT_EQ(lines(m), c.lines);
    EXPECT_EQ(m.row(), c.row);
    EXPECT_EQ(m.col(), c.col);
  }
}

// The fixture supplies `rt`, `con`, the headless `script` and row() for reading the screen back.
class TextEditorTest : public testing::WidgetTest {};

TEST_F(TextEditorTest, TypesItalianTextThatWrapsInTheBox) {
  TextEditor ed(rt, 5, 10, 9, 29, "", 20);
  // Insert mode is set on the console before edit() runs, so the scripted text is inserted rather
  // than overwriting.
  con.setInsertMode(true);
  script.text(kItalian);
  script.key(key::kCtrlEnd);  // Ctrl+W: save and move on
  // edit() consumes the keys queued on the script beforehand and reports how editing ended;
  // Ctrl+End ends as Next and keeps the text.
  EXPECT_EQ(ed.edit(), TextEditor::Ending::Next);
  EXPECT_EQ(ed.text(), kItalian);
  // The screen rows read from column 10 on show the same three wrapped lines as the width-20 model
  // test.
  EXPECT_EQ(row(5).substr(10), "La società di Mario");
  EXPECT_EQ(row(6).substr(10), "è già pronta per");
  EXPECT_EQ(row(7).substr(10), "l'attività");
}

TEST_F(TextEditorTest, EscapeAndCtrlKeys) {
  {
    TextEditor ed(rt, 0, 0, 4, 39, "primo\r\nsecondo", 40);
    // Ctrl+X is sent with the Ctrl modifier. The whole text goes to the runtime's Clipboard
    // service, and the following Esc does not bring it back.
    script.key(key::ctrlLetter('X'), key::kCtrl);
    script.key(key::kEsc);
    EXPECT_EQ(ed.edit(), TextEditor::Ending::Escaped);
    EXPECT_EQ(ed.text(), "") << "Ctrl+X empties the whole text";
    EXPECT_EQ(rt.service<Clipboard>().text, "primo\r\nsecondo");
  }
  {
    TextEditor ed(rt, 0, 0, 4, 39, "", 40);
    // Both blocks share one runtime, so Ctrl+V pastes the "primo\r\nsecondo" that the previous
    // block left in the clipboard, giving two lines.
    script.key(key::ctrlLetter('V'), key::kCtrl);
    script.key(key::kShiftTab);
    EXPECT_EQ(ed.edit(), TextEditor::Ending::Previous);
    EXPECT_EQ(ed.model().lineCount(), 2);
  }
}

TEST_F(TextEditorTest, HotKeyReturningTrueSaves) {
  // A console hot key whose handler returns logical true ends the edit as Saved; changed() then
  // reports the typed 'y'.
  con.hotKeys().bind(key::kF10, [](Runtime&, int) { return Value::logical(true); });
  TextEditor ed(rt, 0, 0, 4, 39, "x", 40);
  script.key('y');
  script.key(key::kF10);
  EXPECT_EQ(ed.edit(), TextEditor::Ending::Saved);
  EXPECT_TRUE(ed.changed());
}

TEST_F(TextEditorTest, MouseClickMovesTheCursorAndScrolls) {
  std::string text;
  // Thirty lines "riga N", each closed by "\r\n", so the text overflows the box and must scroll.
  for (int i = 1; i <= 30; ++i) text += "riga " + std::to_string(i) + "\r\n";
  TextEditor ed(rt, 2, 2, 6, 21, text, 20);
  script.key(key::kPgDn);
  script.key(key::kPgDn);
  // The click at screen row 3, column 4 lies one row and two columns inside the box's corner (2,
  // 2), so the cursor lands on topLine()+1, column 2.
  script.mouse(key::kLeftDown, 3, 4);
  script.key(key::kEsc);
  EXPECT_EQ(ed.edit(), TextEditor::Ending::Escaped);
  EXPECT_EQ(ed.model().row(), ed.topLine() + 1);
  EXPECT_EQ(ed.model().col(), 2);
  EXPECT_EQ(ed.topLine(), 6);
}

TEST_F(TextEditorTest, ReadOnlyIgnoresChanges) {
  // The last argument false makes the editor read-only: typing and Del leave "fisso" and changed()
  // false, while Ctrl+End still ends as Next.
  TextEditor ed(rt, 0, 0, 4, 39, "fisso", 0, false);
  script.text("abc");
  script.key(key::kDel);
  script.key(key::kCtrlEnd);
  EXPECT_EQ(ed.edit(), TextEditor::Ending::Next);
  EXPECT_EQ(ed.text(), "fisso");
  EXPECT_FALSE(ed.changed());
}

}  // namespace
}  // namespace kob::widgets
