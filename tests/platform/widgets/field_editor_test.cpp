// Field editor: typed keys through a picture give the buffer and the value.
#include "platform/widgets/field_editor.h"

#include "platform/widgets/clipboard.h"
#include "tests/platform/widgets/widget_fixture.h"

namespace kob::widgets {
namespace {

using testing::WidgetTest;

// Drives the field editor, which edits a value through a picture string, with typed key codes and
// checks both its edit buffer and the value it writes back. Each table case makes an editor over a
// local Value, gives it focus, feeds bytes as keys through applyKey, reads the buffer, then calls
// assign and compares the variable by way of show. show turns a value into a string tagged with
// its type. Further tests cover whole-number parsing when a number is typed afresh, text shown
// without focus, password masking, horizontal scrolling and the clipboard.
struct MaskCase {
  const char* name;
  const char* picture;
  Value start;
  std::string keys;  // key codes as bytes, control bytes included
  std::string buffer;
  Value value;
};

// Tags each value with a type letter plus its text, so a mismatch of type or of content shows in
// one EXPECT_EQ message.
std::string show(const Value& v) {
  switch (v.type()) {
    case ValueType::Number: return "N:" + std::to_string(v.asNumber());
    case ValueType::Date: return "D:" + v.asDate().dtos();
    case ValueType::Logical: return v.asLogical() ? "L:T" : "L:F";
    // Text and any other type fall here; the brackets keep leading and trailing blanks visible.
    default: return "C:[" + v.textCopy() + "]";
  }
}

class FieldMaskTable : public WidgetTest {};

TEST_F(FieldMaskTable, TypedKeysGiveBufferAndValue) {
  // Traced cases: in backspace and del, two moves right put the cursor on c, backspace removes the
  // b before it and del the c under it, leaving ade. Typing 3.25 into 9999.99 right-aligns the
  // whole part before the point. Under 999,999 the comma is a fixed position, so 56789 fills
  // 567,89 and the value is 56789. Without @R, the literal dash of XX-XX overwrites the c.
  const std::vector<MaskCase> cases = {
      {"upper function", "@!", Value::text("abc  "), "xy", "XYC  ", Value::text("XYC  ")},
      {"clear on first key", "@K", Value::text("hello"), "ab", "ab   ", Value::text("ab   ")},
      {"no clear without K", "", Value::text("hello"), "ab", "abllo", Value::text("abllo")},
      {"digits only", "999", Value::number(0, 3, 0), "4x2", "42 ", Value::number(42, 3, 0)},
      {"decimal point moves", "9999.99", Value::number(12.5, 7, 2), "3.25", "   3.25",
       Value::number(3.25, 7, 2)},
      {"comma moves to decimals too", "9999.99", Value::number(0, 7, 2), "7,5", "   7.50",
       Value::number(7.5, 7, 2)},
      {"european with separators", "@E 9,999.99", Value::number(0, 8, 2), "1234,5", "1.234,50",
       Value::number(1234.5, 8, 2)},
      {"separators shown, not typed", "999,999", Value::number(1234, 7, 0), "56789", "567,89 ",
       Value::number(56789, 7, 0)},
      {"negative number", "9999", Value::number(5, 4, 0), "-12", "-12 ", Value::number(-12, 4, 0)},
      {"full numeric field", "9999", Value::number(0, 4, 0), "12345", "1234", Value::number(1234, 4, 0)},
      {"date digits", "", Value::date(Date()), "01022024", "01/02/2024", Value::date(Date::fromYmd(2024, 2, 1))},
      {"insert literals", "@R 999-999", Value::text(""), "123456", "123-456", Value::text("123456")},
      {"literal replaces without R", "XX-XX", Value::text("abcde"), "", "ab-de", Value::text("ab-de")},
      {"letters only", "AAA", Value::text("   "), "a1b", "ab ", Value::text("ab ")},
      {"letters and digits", "NNN", Value::text("   "), "a-1", "a1 ", Value::text("a1 ")},
      {"upper template", "!!X", Value::text("   "), "abc", "ABc", Value::text("ABc")},
      {"logical", "L", Value::logical(false), "t", "T", Value::logical(true)},
      {"yes no", "Y", Value::logical(true), "n", "N", Value::logical(false)},
      {"insert mode shifts right", "", Value::text("abcde"), "\x16z", "zabcd", Value::text("zabcd")},
      {"backspace and del", "", Value::text("abcde"), "\x04\x04\x08\x07", "ade  ", Value::text("ade  ")},
      {"ctrl-y clears to end", "", Value::text("abcde"), "\x04\x19", "a    ", Value::text("a    ")},
      {"ctrl-t deletes word", "", Value::text("ab cd ef"), "\x14", "cd ef   ", Value::text("cd ef   ")},
      {"end goes past last char", "", Value::text("ab   "), "\x06z", "abz  ", Value::text("abz  ")},
      {"accented upper", "@!", Value::text("   "), "\xe0" "b", "\xc0" "B ", Value::text("\xc0" "B ")},
      {"ctrl-u undoes", "", Value::text("abc"), "xy\x15", "abc", Value::text("abc")},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    Value var = c.start;
    FieldEditor f(rt, 1, 1, ValueAccessor::ofVariable(var), c.picture);
    // Insert mode is held by the console, so it is reset for each case; otherwise the insert-mode
    // case would carry into the ones after it.
    con.setInsertMode(false);
    f.setFocus();
    // Through unsigned char, bytes above 127 become codes 128..255 rather than negative numbers.
    for (char k : c.keys) f.applyKey(con, KeyEvent{static_cast<unsigned char>(k)});
    ASSERT_NE(f.buffer(), nullptr);
    EXPECT_EQ(f.buffer()->text(), c.buffer);
    f.assign();
    EXPECT_EQ(show(var), show(c.value));
    if (c.value.isNumber()) {
      EXPECT_EQ(var.width(), c.value.width());
      EXPECT_EQ(var.decimals(), c.value.decimals());
    }
  }
}

// A number typed afresh is read whole: the thousands dot of Italian users,
// a decimal comma or point; what cannot be read is refused, never kept in
// part.
TEST_F(FieldMaskTable, TypedNumbersAreReadWhole) {
  struct Case {
    const char* picture;
    int width, decimals;
    std::string keys;
    bool bad;
    double value;  // when not bad
  };
  const char* amount = "@E 999999999.99";  // how a form edits "@E 999,999,999.99"
  // Traced: 1.234,56 reads the dot as thousands and the comma as decimals. 1,2,3 has two decimal
  // marks and is refused, yet two backspaces leave 1,2, read as 1.2. 1234,567 has more decimals
  // than the picture's two. 1234567890 has more digits than the nine before the point. With three
  // decimals, 1.234 is read as 1.234, while 1.234,5 is 1234.5.
  const std::vector<Case> cases = {
      {amount, 12, 2, "1.234,56", false, 1234.56},
      {amount, 12, 2, "1234,56", false, 1234.56},
      {amount, 12, 2, "1234.56", false, 1234.56},
      {"@E 999,999,999.99", 14, 2, "1.234,56", false, 1234.56},
      {amount, 12, 2, "1.234.567,8", false, 1234567.8},
      {amount, 12, 2, "1.234", false, 1234},
      {amount, 12, 2, "-1.234,5", false, -1234.5},
      {amount, 12, 2, ",5", false, 0.5},
      {amount, 12, 2, "1,2,3", true, 0},
      {amount, 12, 2, "12a", true, 0},
      {amount, 12, 2, "1234,567", true, 0},
      {amount, 12, 2, "12.34.56", true, 0},
      {amount, 12, 2, "1234567890", true, 0},
      {amount, 12, 2, "1,2,3\x08\x08", false, 1.2},
      {amount, 12, 2, "9,9\x08", false, 9},
      {"@E 999999.999", 10, 3, "1.234", false, 1.234},
      {"@E 999999.999", 10, 3, "1.234,5", false, 1234.5},
      {"999999", 6, 0, "1.234", false, 1234},
      {"999999", 6, 0, "1,5", true, 0},
      {"9999", 4, 0, "12345", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " [" + c.keys + "]");
    // Every case starts from 7, so any leftover of the old value would show in the result.
    Value var = Value::number(7, c.width, c.decimals);
    FieldEditor f(rt, 1, 1, ValueAccessor::ofVariable(var), c.picture);
    f.setFocus();
    for (char k : c.keys) f.applyKey(con, KeyEvent{static_cast<unsigned char>(k)});
    ASSERT_NE(f.buffer(), nullptr);
    EXPECT_EQ(f.buffer()->badNumber(), c.bad);
    // A refused number is not assigned; only readable ones are compared.
    if (c.bad) continue;
    f.assign();
    EXPECT_EQ(show(var), show(Value::number(c.value, c.width, c.decimals)));
    EXPECT_EQ(f.buffer()->value().asNumber(), var.asNumber());
  }
}

TEST_F(FieldMaskTable, DisplayWithoutFocus) {
  struct Case {
    const char* picture;
    Value value;
    std::string shown;
  } cases[] = {
      {"@Z 999", Value::number(0, 3, 0), "   "},
      {"@ZE 999,999,999.99", Value::number(1234.5, 14, 2), "      1.234,50"},
      {"999,999", Value::number(1234, 7, 0), "  1,234"},
      {"@S5", Value::text("abcdefghij"), "abcde"},
      {"@B 9999", Value::number(12, 4, 0), "12  "},
      {"@! XXX", Value::text("abc"), "ABC"},
      {"", Value::date(Date::fromYmd(2024, 12, 31)), "31/12/2024"},
  };
  // Without focus the text follows the picture's functions: @Z blanks a zero, @B left-aligns, @S5
  // shows five characters and @! upper-cases. 999,999 keeps commas, while @E turns them into dots,
  // and a date shows as day/month/year.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Value var = c.value;
    FieldEditor f(rt, 2, 3, ValueAccessor::ofVariable(var), c.picture);
    EXPECT_EQ(f.shownText(), c.shown);
    f.display(con.screen());
    EXPECT_EQ(con.screen().textCp1252(2, 3, static_cast<int>(c.shown.size())), c.shown);
  }
}

TEST_F(FieldMaskTable, PasswordShowsStars) {
  Value var = Value::text("segreto   ");
  FieldEditor f(rt, 0, 0, ValueAccessor::ofVariable(var), "");
  f.setPassword(true);
  // Each of the seven letters becomes a star; the trailing blanks stay blanks.
  EXPECT_EQ(f.shownText(), "*******   ");
  f.setFocus();
  f.applyKey(con, KeyEvent{key::kCtrlEnd});
  f.applyKey(con, KeyEvent{key::ctrlLetter('C'), key::kCtrl});
  EXPECT_EQ(rt.service<Clipboard>().text, "") << "a password is never copied";
}

TEST_F(FieldMaskTable, ScrollWindowFollowsCursor) {
  Value var = Value::text("abcdefghijklmnopqrst");
  FieldEditor f(rt, 0, 0, ValueAccessor::ofVariable(var), "@S10");
  f.setFocus();
  EXPECT_EQ(f.shownText(), "abcdefghij");
  // Fifteen moves right take the cursor from the first to the sixteenth character, the p used in
  // the formula below.
  for (int i = 0; i < 15; ++i) f.applyKey(con, KeyEvent{key::kRight});
  // Cursor on "p" (16th): the window starts at max(1, min(16-10+4, 20-10+1)) = 10.
  EXPECT_EQ(f.shownText(), "jklmnopqrs");
}

TEST_F(FieldMaskTable, ClipboardCutAndPaste) {
  Value var = Value::text("abc  ");
  FieldEditor f(rt, 0, 0, ValueAccessor::ofVariable(var), "");
  f.setFocus();
  // Ctrl-X puts the text without its trailing blanks on the clipboard and blanks the whole buffer.
  f.applyKey(con, KeyEvent{key::ctrlLetter('X'), key::kCtrl});
  EXPECT_EQ(f.buffer()->text(), "     ");
  EXPECT_EQ(rt.service<Clipboard>().text, "abc");
  f.applyKey(con, KeyEvent{key::ctrlLetter('V'), key::kCtrl});
  ASSERT_EQ(con.queue().size(), 3u) << "pasting types the clipboard";
}

}  // namespace
}  // namespace kob::widgets
