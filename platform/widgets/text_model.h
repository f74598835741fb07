// TextModel: the text of a memo being edited, as screen lines with soft and
// hard line ends, a cursor and the editing operations of the memo editor.
//
// Text format (what text() returns and the constructor reads): Windows-1252
// bytes; a hard line break is CR LF (a lone LF is accepted on input).  Soft
// breaks made by word wrap exist only in the model: a wrapped paragraph is
// one line of the text.
//
// Word wrap (wrap width > 0): a line holds at most `wrapWidth` characters plus
// one hanging blank; a paragraph is cut after the last blank that fits, or at
// the width when a word is longer than the line.  The blank stays at the end
// of the upper line, so joining the lines of a paragraph gives the paragraph
// back unchanged.
// With wrap width 0 lines are never wrapped.
//
// The cursor is (line, column), both 0-based; the column may lie beyond the
// end of the line (typing there pads the line with blanks first).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::widgets {

class TextModel {
 public:
  explicit TextModel(std::string_view text = {}, int wrapWidth = 0, int tabWidth = 4);

  std::string text() const;
  int lineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& line(int i) const { return lines_[static_cast<size_t>(i)].text; }
  bool softEnd(int i) const { return lines_[static_cast<size_t>(i)].soft; }
  int wrapWidth() const { return wrap_; }

  int row() const { return row_; }
  int col() const { return col_; }
  void moveTo(int row, int col);

  bool insertMode() const { return insert_; }
  void setInsertMode(bool on) { insert_ = on; }
  bool changed() const { return changed_; }

  // Editing. Each keeps the cursor on the same character it was on.
  void type(unsigned char c);          // insert or overwrite at the cursor
  void tab();                          // blanks up to the next tab stop (insert mode only)
  void newLine();                      // Enter
  void backspace();                    // nothing in column 0
  void deleteChar();                   // Del; at or after the end joins the next line
  void deleteLine();                   // Ctrl+Y; the only line is just emptied
  void deleteWordRight();              // Ctrl+T: to the start of the next word
  void paste(std::string_view text);   // NUL and CR dropped, LF is a line break
  void clear();                        // Ctrl+X after copying
  void reformat();                     // rewrap the paragraph of the cursor (Alt+B)

  // Cursor movement.
  void left();
  void right();
  void up();
  void down();
  void home() { col_ = 0; }
  void end() { col_ = lineLength(row_); }
  void wordLeft();
  void wordRight();
  void top() { moveTo(0, 0); }
  void bottom() { moveTo(lineCount() - 1, lineLength(lineCount() - 1)); }
  void pageUp(int rows);
  void pageDown(int rows);

 private:
  struct Line {
    std::string text;
    bool soft = false;  // ends with a soft break made by word wrap
  };

  int lineLength(int i) const { return static_cast<int>(lines_[static_cast<size_t>(i)].text.size()); }
  std::string& cur() { return lines_[static_cast<size_t>(row_)].text; }
  void padToCursor();
  int paragraphStart(int line) const;
  int paragraphEnd(int line) const;
  void rewrap(int line);
  std::vector<Line> wrapParagraph(const std::string& text) const;
  void clampCursor();

  std::vector<Line> lines_;
  int wrap_;
  int tab_;
  int row_ = 0;
  int col_ = 0;
  bool insert_ = true;
  bool changed_ = false;
};

}  // namespace kob::widgets
