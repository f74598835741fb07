// The text file viewer: paging by lines, its stops at the start and the end,
// sideways scrolling, stripes, and what it borrows and gives back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "forms_fixture.h"
#include "vorlan/forms/textview.h"

namespace kob::forms::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and a screen of 5 rows by 20 columns. That size fixes every number
// below: a page is five lines, and the widest first column of a 50-character line is 31.
class TextViewTest : public FormsTest {
 protected:
  TextViewTest() {
    // The counter and the process id together keep folders apart, both between tests in one
    // process and between processes running at once. For example, the third fixture built in
    // process 4321 uses kob_textview_4321_2.
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("kob_textview_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(dir_);
    screen().resize(5, 20);
  }
  ~TextViewTest() override {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    fs::remove_all(dir_, ec);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // Binary mode writes the bytes exactly as built, so CR, LF and CR LF line ends reach the
    // viewer unchanged and byte offsets stay predictable.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // A file of `n` lines "riga 01" .. with CR LF: 9 bytes a line.
  std::string numbered(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i < 10 ? "riga 0" : "riga ") + std::to_string(i) + "\r\n";
    return write("righe.txt", text);
  }
  files::File open(const std::string& path) {
    std::error_code ec;
    // A failed open is recorded as a test failure, but the File is still returned, so the test
    // goes on.
    files::File f = rt.service<files::FileSystem>().open(path, files::kRead, ec);
    EXPECT_FALSE(ec);
    return f;
  }

  fs::path dir_;
};

// Builds a key event carrying only the code, with the other fields at their defaults.
KeyEvent viewKey(int code) { return KeyEvent{code}; }

TEST_F(TextViewTest, PagesByLinesAndStopsAtBothEnds) {
  files::File f = open(numbered(12));
  TextViewer v(rt, f);
  struct Step {
    int key;
    uint64_t top;
    bool end;
    const char* firstRow;
  };
  const Step steps[] = {
      {key::kPgDn, 0, false, "riga 01"},          // the first page
      {key::kDown, 9, false, "riga 02"},
      {key::kUp, 0, false, "riga 01"},
      {key::kUp, 0, false, "riga 01"},            // not before the start
      {key::kWheelBackward, 9, false, "riga 02"},
      {key::kWheelForward, 0, false, "riga 01"},
      {key::kPgDn, 45, false, "riga 06"},
      {key::kPgDn, 90, true, "riga 11"},
      {key::kPgDn, 90, true, "riga 11"},          // on the last page: nothing
      {key::kDown, 90, true, "riga 11"},
      {key::kPgUp, 45, false, "riga 06"},
      {key::kPgUp, 0, false, "riga 01"},
      {key::kPgUp, 0, false, "riga 01"},
      {key::kCtrlPgDn, 72, true, "riga 09"},      // the last screen less one line
      {key::kDown, 72, true, "riga 09"},
      {key::kCtrlPgUp, 0, false, "riga 01"},
      {key::kDown, 9, false, "riga 02"},
      {key::kDown, 18, false, "riga 03"},
      {key::kPgDn, 63, true, "riga 08"},
      {key::kDown, 63, true, "riga 08"},          // the last line is on screen
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(&s - steps));
    // apply returns true while the viewer goes on. The false results below, for Esc and a right
    // click, are how leaving is signalled.
    EXPECT_TRUE(v.apply(viewKey(s.key)));
    EXPECT_EQ(v.topOffset(), s.top);
    EXPECT_EQ(v.endOnScreen(), s.end);
    EXPECT_EQ(screen().rowText(0), s.firstRow);
  }
  EXPECT_EQ(screen().rowText(4), "riga 12");
  EXPECT_FALSE(v.apply(viewKey(key::kEsc)));
  EXPECT_FALSE(v.apply(KeyEvent{key::kRightDown, 0, 2, 2}));
}

TEST_F(TextViewTest, EveryLineEndMovesByOneLine) {
  const std::string longLine(5000, 'x');  // longer than one read-back block
  struct Case {
    const char* name;
    std::string text;
  };
  // The same moves must give the same rows whatever the line ends, including a final line with no
  // end and the 5000-character line that must be crossed in both directions.
  const Case cases[] = {
      {"lf", "a\nbb\n" + longLine + "\nccc\nd\ne\nf\ng\nh\n"},
      {"cr", "a\rbb\r" + longLine + "\rccc\rd\re\rf\rg\rh"},  // no line end at the end
      {"mixed", "a\r\nbb\n" + longLine + "\r\nccc\rd\r\ne\nf\r\ng\rh\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::File f = open(write(std::string(c.name) + ".txt", c.text));
    TextViewer v(rt, f);
    v.apply(viewKey(key::kPgDn));
    EXPECT_EQ(screen().rowText(1), "bb");
    // A null entry stands for the long line, shown as its first 20 columns. Once d is on top, d to
    // h fill the screen and the end is reached, so the last Down leaves d on top.
    const char* firsts[] = {"bb", nullptr, "ccc", "d", "d"};  // d..h fill the screen
    for (const char* first : firsts) {
      v.apply(viewKey(key::kDown));
      if (first) EXPECT_EQ(screen().rowText(0), first);
      else EXPECT_EQ(screen().rowText(0), std::string(20, 'x'));
    }
    EXPECT_TRUE(v.endOnScreen());
    EXPECT_EQ(screen().rowText(4), "h");
    // Moving up must find the start of the line before, across the long line and across each kind
    // of line end.
    const char* backs[] = {"ccc", nullptr, "bb", "a", "a"};
    for (const char* first : backs) {
      v.apply(viewKey(key::kUp));
      if (first) EXPECT_EQ(screen().rowText(0), first);
      else EXPECT_EQ(screen().rowText(0), std::string(20, 'x'));
    }
    EXPECT_EQ(v.topOffset(), 0u);
    // As with numbered files, Ctrl+PgDn shows the last lines with one blank row below them.
    v.apply(viewKey(key::kCtrlPgDn));
    EXPECT_EQ(screen().rowText(0), "e");
    EXPECT_EQ(screen().rowText(3), "h");
    EXPECT_EQ(screen().rowText(4), "");
  }
}

TEST_F(TextViewTest, ScrollsSidewaysWithinTheLongestLine) {
  std::string longLine;
  for (int i = 0; i < 5; ++i) longLine += "0123456789";
  files::File f = open(write("larga.txt", "corta\r\n" + longLine + "\r\nfine\r\n"));
  TextViewer v(rt, f);
  v.apply(viewKey(key::kPgDn));
  struct Step {
    int key;
    int col;
  };
  // 50 characters on 20 columns: the last first column is 31
  const Step steps[] = {{key::kLeft, 1},      {key::kCtrlLeft, 1},  {key::kRight, 2},     {key::kCtrlRight, 7},
                        {key::kEnd, 31},      {key::kRight, 31},    {key::kCtrlRight, 31}, {key::kCtrlLeft, 26},
                        {key::kCtrlRight, 31}, {key::kHome, 1},     {key::kCtrlRight, 6},  {key::kLeft, 5}};
  // Right and Left move one column, while Ctrl+Right and Ctrl+Left move five. End jumps to 31 and
  // Home to 1. Every move is clamped to 1..31, so Left at 1 stays 1 and Ctrl+Right at 31 stays 31.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(&s - steps));
    v.apply(viewKey(s.key));
    EXPECT_EQ(v.firstColumn(), s.col);
  }
  // The steps end at column 5, so the long line shows its 5th to 24th characters. "corta" from
  // column 5 is just "a".
  EXPECT_EQ(screen().rowText(1), "45678901234567890123");
  EXPECT_EQ(screen().rowText(0), "a");
  // At column 31 the long line shows its last 20 characters, and "fine", only 4 long, shows
  // nothing.
  v.apply(viewKey(key::kEnd));
  EXPECT_EQ(screen().rowText(1), "01234567890123456789");
  EXPECT_EQ(screen().rowText(2), "");
  // a page whose lines all fit does not move sideways
  files::File g = open(write("stretta.txt", "abc\r\ndef\r\n"));
  TextViewer narrow(rt, g);
  narrow.apply(viewKey(key::kPgDn));
  for (int key : {key::kRight, key::kCtrlRight, key::kEnd}) {
    narrow.apply(viewKey(key));
    EXPECT_EQ(narrow.firstColumn(), 1);
  }
}

TEST_F(TextViewTest, StripesToggleWithSpace) {
  files::File f = open(numbered(3));
  TextViewer v(rt, f);
  v.apply(viewKey(key::kPgDn));
  auto attrs = [&] {
    std::vector<int> a;
    for (int r = 0; r < 5; ++r) a.push_back(screen().attrAt(r, 10));
    return a;
  };
  // Rows alternate 0xF0 and 0x70, starting with 0xF0 on the first row. Space turns the stripes
  // off, leaving every row 0x70, and a second Space brings them back.
  EXPECT_EQ(attrs(), (std::vector<int>{0xF0, 0x70, 0xF0, 0x70, 0xF0}));
  v.apply(viewKey(key::kSpace));
  EXPECT_FALSE(v.striped());
  EXPECT_EQ(attrs(), (std::vector<int>{0x70, 0x70, 0x70, 0x70, 0x70}));
  v.apply(viewKey(key::kSpace));
  EXPECT_EQ(attrs(), (std::vector<int>{0xF0, 0x70, 0xF0, 0x70, 0xF0}));
  EXPECT_EQ(screen().rowText(3), "");  // rows past the end are blank
}

TEST_F(TextViewTest, FileBrowseBorrowsPaletteScreenAndCursor) {
  const std::string path = numbered(12);
  screen().write(0, 0, "sotto", 0x1E);
  screen().setCursorShape(CursorShape::kUnderline);
  // The screen is taken after writing "sotto" in its own colour, so the restore is checked against
  // something that is not blank.
  const std::vector<Cell> before = cells();
  backend->key(key::kPgDn);
  backend->key(key::kEsc);
  EXPECT_TRUE(call("FILEBROWSE", {Value::text(path)}).asLogical());
  ASSERT_EQ(backend->snapshots.size(), 2u);
  EXPECT_EQ(firstWait().rowText(0), "riga 01");
  // While browsing, palette entry 7 is changed and the cursor is hidden. Both are back to the
  // caller's values after Esc.
  EXPECT_EQ(firstWait().palette().get(7), (Rgb{224, 224, 224}));
  EXPECT_EQ(firstWait().cursorShape(), CursorShape::kHidden);
  EXPECT_EQ(backend->snapshots[1].rowText(0), "riga 06");
  EXPECT_EQ(screen().palette().get(7), (Rgb{170, 170, 170}));
  EXPECT_EQ(screen().cursorShape(), CursorShape::kUnderline);
  EXPECT_EQ(cells(), before);
  // a right click leaves as well; running out of keys fails at once
  backend->mouse(key::kRightDown, 1, 1);
  // A right click ends the browse with true. The next call finds no keys left and throws, yet
  // still leaves cells and palette as they were.
  EXPECT_TRUE(fileBrowse(rt, path));
  EXPECT_THROW(fileBrowse(rt, path), InputExhausted);
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(screen().palette().get(7), (Rgb{170, 170, 170}));
}

TEST_F(TextViewTest, MissingFileShowsTheStopBox) {
  // At 128 columns the message with the full temporary path has room to show in the box.
  screen().resize(35, 128);
  const std::string path = (dir_ / "manca.txt").string();
  // Enter answers the error box, after which FILEBROWSE gives false.
  backend->key(key::kEnter);
  EXPECT_FALSE(call("FILEBROWSE", {Value::text(path)}).asLogical());
  EXPECT_GE(findText(firstWait(), "Impossibile aprire il file " + path).first, 0) << firstWait().dumpText();
  EXPECT_GE(findText(firstWait(), " ERRORE in apertura ").first, 0);
  EXPECT_GE(findText(firstWait(), "(X)").first, 0);
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

}  // namespace
}  // namespace kob::forms::test
