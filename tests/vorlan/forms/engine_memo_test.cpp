// Memo fields: drawing wrapped, pasting, saving and Esc.
#include "engine_fixture.h"
#include "platform/widgets/clipboard.h"

namespace kob::forms::test {
namespace {

class EngineMemo : public EngineTest {
 protected:
  // The memo sits at form row 0 and the name at form row 4, which the clicks below reach as screen
  // rows 5 and 9. F10 runs SAVEGETS() over both fields.
  FormSpec memoForm() {
    FormSpec f = form("memo", "-9|SAVEGETS()");
    f.field(0, 0, field("mNote", "m0310"));
    f.field(4, 0, field("mName", "XXXXX"));
    return f;
  }
  void SetUp() override {
    pub("mNote", txt("aaaa bbbb cccc dddd"));
    pub("mName", txt("Rossi"));
  }
};

TEST_F(EngineMemo, DrawsTheTextWrappedInItsBox) {
  backend->keys({key::kEsc});
  run(memoForm());
  const Screen& s = firstWait();
  // Wrapping breaks at spaces: ten columns take "aaaa bbbb ", then "cccc dddd ", and the third
  // line stays blank.
  EXPECT_EQ(s.textCp1252(5, 10, 10), "aaaa bbbb ");
  EXPECT_EQ(s.textCp1252(6, 10, 10), "cccc dddd ");
  EXPECT_EQ(s.textCp1252(7, 10, 10), "          ");
}

TEST_F(EngineMemo, PasteGivesTwoLinesAndCtrlWSaves) {
  pub("mNote", txt(""));
  // The length 4 keeps exactly the bytes a, CR, LF, b. The saved memo must hold that CR LF
  // unchanged.
  rt.service<widgets::Clipboard>().text = std::string("a\r\nb", 4);
  // Ctrl+V pastes, Ctrl+End leaves the memo, and F10 saves.
  backend->key(key::ctrlLetter('V'), key::kCtrl);
  backend->keys({key::kCtrlEnd, key::kF10});
  EXPECT_TRUE(run(memoForm()));
  EXPECT_EQ(text("mNote"), "a\r\nb");
  EXPECT_EQ(screen().textCp1252(5, 10, 2), "  ");  // window gone
}

TEST_F(EngineMemo, TypingWrapsAtTheBoxWidth) {
  pub("mNote", txt(""));
  backend->text("uno due tre quattro");
  backend->keys({key::kCtrlEnd});
  backend->keys({key::kF10});
  EXPECT_TRUE(run(memoForm()));
  // memoLines wraps the saved text into ten-column lines padded with spaces, so each expected line
  // carries trailing blanks.
  const auto lines = VrlGet::memoLines(text("mNote"), 10, 3);
  EXPECT_EQ(lines[0], "uno due   ");
  EXPECT_EQ(lines[1], "tre       ");
  EXPECT_EQ(lines[2], "quattro   ");
}

TEST_F(EngineMemo, EscDiscardsTheChangesAndEndsTheForm) {
  backend->text("zz");
  backend->key(key::kEsc);
  EXPECT_FALSE(run(memoForm()));
  EXPECT_EQ(text("mNote"), "aaaa bbbb cccc dddd");
}

TEST_F(EngineMemo, CtrlXEmptiesTheWholeText) {
  backend->key(key::ctrlLetter('X'), key::kCtrl);
  backend->keys({key::kCtrlEnd, key::kF10});
  EXPECT_TRUE(run(memoForm()));
  EXPECT_EQ(text("mNote"), "");
  // Ctrl+X empties the memo and puts the whole former text on the clipboard.
  EXPECT_EQ(rt.service<widgets::Clipboard>().text, "aaaa bbbb cccc dddd");
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

TEST_F(EngineMemo, ClickOnAnotherFieldSavesAndJumps) {
  // Type in the memo, click on the name field (row 9), then F10.
  backend->text("x");
  // Row 9, column 11 lies inside the name field. The click keeps the memo's edit and moves there,
  // and F10 then saves.
  backend->mouse(key::kLeftDown, 9, 11);
  backend->key(key::kF10);
  EXPECT_TRUE(run(memoForm()));
  // The typed "x" goes in before the existing text, giving "xaaaa".
  EXPECT_EQ(text("mNote").substr(0, 5), "xaaaa");
  EXPECT_EQ(backend->snapshots.back().cursorRow(), 9);
}

TEST_F(EngineMemo, ClickOnTheCloseBoxEndsTheFormAsEscaped) {
  // The header takes rows 2-4: the top border is row 2, the "X" at column
  // 49 (the right border is column 50).
  backend->text("x");
  // The close box acts as Esc: the typed "x" is discarded and run returns false.
  backend->mouse(key::kLeftDown, 2, 49);
  EXPECT_FALSE(run(memoForm()));
  EXPECT_EQ(text("mNote"), "aaaa bbbb cccc dddd");
}

TEST_F(EngineMemo, ClickOnTheCloseBoxOfAPlainFieldIsEsc) {
  backend->key(key::kDown);
  backend->mouse(key::kLeftDown, 2, 49);
  EXPECT_FALSE(run(memoForm()));
}

}  // namespace
}  // namespace kob::forms::test
