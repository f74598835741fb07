// TextModel: lines, word wrap and the editing operations of the memo editor.
#include "platform/widgets/text_model.h"

#include <algorithm>

namespace kob::widgets {

// Splits the text at LF and wraps each paragraph on its own; a CR is dropped only when LF follows
// it, so a lone CR stays in the text. The last flush always runs, so empty text gives one empty
// line and a trailing LF gives a final empty line. lines_ therefore never starts empty, and no
// later operation empties it.
TextModel::TextModel(std::string_view text, int wrapWidth, int tabWidth)
    : wrap_(std::max(0, wrapWidth)), tab_(std::max(1, tabWidth)) {
  std::string para;
  auto flush = [&] {
    for (Line& l : wrapParagraph(para)) lines_.push_back(std::move(l));
    para.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') {
      flush();
      continue;
    }
    para.push_back(c);
  }
  flush();
}

// Soft lines are joined with nothing between them, so a wrapped paragraph comes back as one line.
// Each hard end except the last becomes CR LF.
std::string TextModel::text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i].text;
    if (i + 1 < lines_.size() && !lines_[i].soft) out += "\r\n";
  }
  return out;
}

// Example with width 10 and "hello world again": the cut after the blank at 5 gives "hello "
// (soft), then "world " (soft), then "again" (hard). The last line is always hard, and empty text
// still yields one line.
std::vector<TextModel::Line> TextModel::wrapParagraph(const std::string& text) const {
  std::vector<Line> out;
  std::string rest = text;
  const size_t w = static_cast<size_t>(wrap_);
  while (wrap_ > 0 && rest.size() > w) {
    // A blank at index w may hang at the end of the line.
    size_t blank = rest.rfind(' ', w);
    // A blank only at index 0 would cut a line holding just that blank, so the cut falls at the
    // width instead.
    size_t cut = (blank == std::string::npos || blank == 0) ? w : blank + 1;
    // With width 5, "abcde " has its only fitting blank as its last character. Cutting there would
    // leave an empty last line, so the text stays one line with the hanging blank.
    if (cut >= rest.size()) break;
    out.push_back({rest.substr(0, cut), true});
    rest.erase(0, cut);
  }
  out.push_back({rest, false});
  return out;
}

void TextModel::moveTo(int row, int col) {
  // The clamp is valid because lines_ always holds at least one line. The column is only kept
  // non-negative and may lie past the end.
  row_ = std::clamp(row, 0, lineCount() - 1);
  col_ = std::max(0, col);
}

void TextModel::clampCursor() {
  row_ = std::clamp(row_, 0, lineCount() - 1);
  col_ = std::max(0, col_);
}

void TextModel::padToCursor() {
  // Example: line "ab" with the cursor at column 5 becomes "ab   ", so column 5 is a valid
  // insertion index.
  if (col_ > lineLength(row_)) cur().append(static_cast<size_t>(col_ - lineLength(row_)), ' ');
}

int TextModel::paragraphStart(int line) const {
  while (line > 0 && lines_[static_cast<size_t>(line - 1)].soft) --line;
  return line;
}

int TextModel::paragraphEnd(int line) const {
  while (line + 1 < lineCount() && lines_[static_cast<size_t>(line)].soft) ++line;
  return line;
}

// Joins the cursor's paragraph, rewraps it and puts the new lines in place of the old ones. The
// cursor is mapped through its offset in the joined text, so it stays on the same character.
void TextModel::rewrap(int line) {
  if (wrap_ == 0) return;
  const int s = paragraphStart(line);
  const int e = paragraphEnd(line);
  const bool cursorIn = row_ >= s && row_ <= e;
  int offset = 0;
  std::string joined;
  for (int i = s; i <= e; ++i) {
    if (cursorIn && i < row_) offset += lineLength(i);
    joined += lines_[static_cast<size_t>(i)].text;
  }
  // A column past the end counts as the end of the line.
  if (cursorIn) offset += std::min(col_, lineLength(row_));
  std::vector<Line> fresh = wrapParagraph(joined);
  const int oldCount = e - s + 1;
  const int newCount = static_cast<int>(fresh.size());
  lines_.erase(lines_.begin() + s, lines_.begin() + e + 1);
  lines_.insert(lines_.begin() + s, fresh.begin(), fresh.end());
  if (!cursorIn) {
    // A cursor below the paragraph shifts by the change in line count; one above is unaffected.
    if (row_ > e) row_ += newCount - oldCount;
    return;
  }
  for (int k = 0; k < newCount; ++k) {
    const int len = static_cast<int>(fresh[static_cast<size_t>(k)].text.size());
    const bool last = k + 1 == newCount;
    // An offset equal to a soft line's length belongs to the start of the next line. Example:
    // "hello " (soft, 6) and "world", offset 6 gives column 0 of the second line. At a hard end,
    // or on the last line, the cursor stays at the end.
    if (offset < len || last || (offset == len && !fresh[static_cast<size_t>(k)].soft)) {
      row_ = s + k;
      col_ = offset;
      return;
    }
    offset -= len;
  }
}

void TextModel::type(unsigned char c) {
  padToCursor();
  std::string& t = cur();
  // Overwrite mode still appends at or past the end of the line.
  if (insert_ || col_ >= static_cast<int>(t.size())) t.insert(static_cast<size_t>(col_), 1, static_cast<char>(c));
  else t[static_cast<size_t>(col_)] = static_cast<char>(c);
  ++col_;
  changed_ = true;
  // Rewraps only when the line grows past the width.
  if (wrap_ > 0 && lineLength(row_) > wrap_) rewrap(row_);
}

void TextModel::tab() {
  if (!insert_) return;
  // Example with tab width 4: column 5 gives 3 blanks to column 8; column 8 gives 4.
  const int n = tab_ - (col_ % tab_);
  for (int i = 0; i < n; ++i) type(' ');
}

void TextModel::newLine() {
  // Overwrite mode only moves to the next line, adding an empty one after the last.
  if (!insert_) {
    if (row_ + 1 >= lineCount()) {
      lines_.push_back({});
      changed_ = true;
    }
    ++row_;
    col_ = 0;
    return;
  }
  Line& l = lines_[static_cast<size_t>(row_)];
  const size_t at = std::min(static_cast<size_t>(col_), l.text.size());
  Line rest{l.text.substr(at), l.soft};
  l.text.erase(at);
  // The upper part becomes a paragraph of its own. The rest keeps the old end, and if that end was
  // soft the rest is rewrapped with the lines that followed.
  l.soft = false;
  lines_.insert(lines_.begin() + row_ + 1, rest);
  ++row_;
  col_ = 0;
  changed_ = true;
  if (rest.soft) rewrap(row_);
}

void TextModel::backspace() {
  // No join with the previous line.
  if (col_ == 0) return;
  // Past the end there is nothing to erase, so the cursor only moves.
  if (col_ > lineLength(row_)) {
    --col_;
    return;
  }
  cur().erase(static_cast<size_t>(col_ - 1), 1);
  --col_;
  changed_ = true;
  // Rewraps so that text from a following soft line can move up.
  rewrap(row_);
}

void TextModel::deleteChar() {
  if (col_ < lineLength(row_)) {
    cur().erase(static_cast<size_t>(col_), 1);
    changed_ = true;
    rewrap(row_);
    return;
  }
  if (row_ + 1 >= lineCount()) return;
  // Padding first makes the joined text start at the cursor column.
  padToCursor();
  Line next = lines_[static_cast<size_t>(row_ + 1)];
  Line& l = lines_[static_cast<size_t>(row_)];
  // A soft break is no character: Del removes the first one after it.
  if (l.soft && !next.text.empty()) next.text.erase(0, 1);
  l.text += next.text;
  // The joined line takes the end of the line it absorbed.
  l.soft = next.soft;
  lines_.erase(lines_.begin() + row_ + 1);
  changed_ = true;
  rewrap(row_);
}

void TextModel::deleteLine() {
  changed_ = true;
  if (lineCount() == 1) {
    lines_[0] = {};
    col_ = 0;
    return;
  }
  const bool soft = lines_[static_cast<size_t>(row_)].soft;
  // Deleting a line in the middle of a paragraph passes its end to the line above, so the
  // paragraph still ends where it did.
  if (row_ > 0 && lines_[static_cast<size_t>(row_ - 1)].soft) lines_[static_cast<size_t>(row_ - 1)].soft = soft;
  lines_.erase(lines_.begin() + row_);
  // Deleting the last line moves the cursor up a row.
  clampCursor();
  col_ = 0;
  rewrap(row_);
}

void TextModel::deleteWordRight() {
  const std::string& t = cur();
  const int len = static_cast<int>(t.size());
  if (col_ >= len) {
    deleteChar();
    return;
  }
  int j = col_;
  while (j < len && t[static_cast<size_t>(j)] != ' ') ++j;
  while (j < len && t[static_cast<size_t>(j)] == ' ') ++j;
  cur().erase(static_cast<size_t>(col_), static_cast<size_t>(j - col_));
  changed_ = true;
  rewrap(row_);
}

void TextModel::paste(std::string_view text) {
  const bool was = insert_;
  // Pasting always inserts; the mode the user chose is restored afterwards.
  insert_ = true;
  for (char c : text) {
    // Dropping CR makes CR LF a single break.
    if (c == '\0' || c == '\r') continue;
    if (c == '\n') newLine();
    else type(static_cast<unsigned char>(c));
  }
  insert_ = was;
}

void TextModel::clear() {
  lines_.assign(1, Line{});
  row_ = col_ = 0;
  changed_ = true;
}

void TextModel::reformat() { rewrap(row_); }

void TextModel::left() {
  if (col_ > 0) --col_;
  else if (row_ > 0) {
    --row_;
    // From column 0 the cursor goes to the end of the previous line.
    col_ = lineLength(row_);
  }
}

void TextModel::right() {
  // At or past the end the cursor goes to the start of the next line; on the last line it stays.
  if (col_ < lineLength(row_)) ++col_;
  else if (row_ + 1 < lineCount()) {
    ++row_;
    col_ = 0;
  }
}

// The column is kept and may end past the end of the new line.
void TextModel::up() {
  if (row_ > 0) --row_;
}

void TextModel::down() {
  if (row_ + 1 < lineCount()) ++row_;
}

void TextModel::wordLeft() {
  if (col_ == 0) {
    left();
    return;
  }
  const std::string& t = cur();
  // A column past the end counts from the line's end. Example: "ab cd" at column 5 goes to 3.
  int j = std::min(col_, static_cast<int>(t.size()));
  while (j > 0 && t[static_cast<size_t>(j - 1)] == ' ') --j;
  while (j > 0 && t[static_cast<size_t>(j - 1)] != ' ') --j;
  col_ = j;
}

void TextModel::wordRight() {
  const std::string& t = cur();
  const int len = static_cast<int>(t.size());
  if (col_ >= len) {
    right();
    return;
  }
  int j = col_;
  while (j < len && t[static_cast<size_t>(j)] != ' ') ++j;
  while (j < len && t[static_cast<size_t>(j)] == ' ') ++j;
  col_ = j;
}

// A count below 1 moves one row.
void TextModel::pageUp(int rows) { row_ = std::max(0, row_ - std::max(1, rows)); }

void TextModel::pageDown(int rows) { row_ = std::min(lineCount() - 1, row_ + std::max(1, rows)); }

}  // namespace kob::widgets
