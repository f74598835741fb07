// TextEditor: drawing, scrolling and the keys of the memo editor.
#include "platform/widgets/text_editor.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/clipboard.h"

namespace kob::widgets {

TextEditor::TextEditor(Runtime& rt, int top, int left, int bottom, int right, std::string_view text,
                       int wrapWidth, bool editable)
    : rt_(&rt),
      con_(&rt.service<Console>()),
      top_(top),
      left_(left),
      bottom_(bottom),
      right_(right),
      model_(text, wrapWidth),
      editable_(editable) {}

// Keeps the cursor inside the box: with 5 rows, topLine 0 and the cursor on row 7, topLine becomes
// 3.
void TextEditor::scrollToCursor() {
  if (model_.row() < topLine_) topLine_ = model_.row();
  if (model_.row() >= topLine_ + rows()) topLine_ = model_.row() - rows() + 1;
  // Back to the first column whenever the cursor fits without scrolling.
  if (model_.col() < cols()) leftCol_ = 0;
  else if (model_.col() < leftCol_) leftCol_ = model_.col();
  else if (model_.col() >= leftCol_ + cols()) leftCol_ = model_.col() - cols() + 1;
}

// Each row shows its line from leftCol_, padded or cut to the box width; rows past the text are
// blank. The cursor is a block in insert mode and an underline in overwrite mode.
void TextEditor::display() {
  Screen& s = con_->screen();
  Screen::Batch batch(s);
  scrollToCursor();
  for (int r = 0; r < rows(); ++r) {
    std::string text;
    const int line = topLine_ + r;
    if (line < model_.lineCount()) {
      const std::string& l = model_.line(line);
      if (static_cast<int>(l.size()) > leftCol_) text = l.substr(static_cast<size_t>(leftCol_));
    }
    text.resize(static_cast<size_t>(cols()), ' ');
    s.write(top_ + r, left_, text, color_);
  }
  s.setCursor(top_ + model_.row() - topLine_, left_ + model_.col() - leftCol_);
  s.setCursorShape(con_->insertMode() ? CursorShape::kBlock : CursorShape::kUnderline);
}

// Returns whether the key was a move; the wheel moves one line, like Up and Down.
bool TextEditor::moveKey(const KeyEvent& ev) {
  switch (ev.code) {
    case key::kUp:
    case key::kWheelForward: model_.up(); return true;
    case key::kDown:
    case key::kWheelBackward: model_.down(); return true;
    case key::kLeft: model_.left(); return true;
    case key::kRight: model_.right(); return true;
    case key::kHome: model_.home(); return true;
    case key::kEnd: model_.end(); return true;
    case key::kPgUp: model_.pageUp(rows()); return true;
    case key::kPgDn: model_.pageDown(rows()); return true;
    case key::kCtrlLeft: model_.wordLeft(); return true;
    case key::kCtrlRight: model_.wordRight(); return true;
    case key::kCtrlPgUp:
    case key::kCtrlHome: model_.top(); return true;
    case key::kCtrlPgDn: model_.bottom(); return true;
    default: return false;
  }
}

// Insert mode is read from the console on every key, since Ins or a binding may change it.
// Clipboard keys come before the editable check: a read-only editor still copies, and Ctrl+X then
// leaves its text unchanged. Moves come before the check too.
bool TextEditor::editKey(const KeyEvent& ev) {
  const int code = ev.code;
  model_.setInsertMode(con_->insertMode());
  if (ev.ctrl() && code == key::ctrlLetter('C')) {
    rt_->service<Clipboard>().text = model_.text();
    return true;
  }
  if (ev.ctrl() && code == key::ctrlLetter('X')) {
    rt_->service<Clipboard>().text = model_.text();
    if (editable_) model_.clear();
    return true;
  }
  if (ev.ctrl() && code == key::ctrlLetter('V')) {
    if (editable_) model_.paste(rt_->service<Clipboard>().text);
    return true;
  }
  if (code == key::kIns) {
    con_->setInsertMode(!con_->insertMode());
    return true;
  }
  if (moveKey(ev)) return true;
  if (!editable_) return false;
  if (code == key::kTab) {
    model_.tab();
    return true;
  }
  if (code == key::kEnter) model_.newLine();
  else if (code == key::kBackspace) model_.backspace();
  else if (code == key::kDel) model_.deleteChar();
  else if (code == key::ctrlLetter('Y')) model_.deleteLine();
  else if (code == key::ctrlLetter('T')) model_.deleteWordRight();
  else if (code == key::altChar('B')) model_.reformat();
  else if (code >= 32 && code <= 255 && code != 127 && !ev.ctrl() && !ev.alt())
    model_.type(static_cast<unsigned char>(code));
  else
    return false;
  return true;
}

// Mouse events and clipboard keys bypass the hot-key table, so Ctrl+C, Ctrl+X and Ctrl+V always
// reach editKey. A binding that gives true ends with Saved; otherwise editing goes on. A click
// inside is mapped through the scroll offsets; a click outside goes to the hook, or is ignored
// without one.
std::optional<TextEditor::Ending> TextEditor::applyKey(const KeyEvent& ev) {
  const int code = ev.code;
  if (!ev.isMouse() && !isClipboardKey(ev) && con_->hotKeys().contains(code)) {
    Value result;
    con_->runHotKey(code, &result);
    if (result.asLogical()) return Ending::Saved;
    return std::nullopt;
  }
  if (code == key::kEsc) return Ending::Escaped;
  if (code == key::kCtrlEnd || code == key::altChar('W') || code == key::kCtrlEnter) return Ending::Next;
  if (code == key::kShiftTab) return Ending::Previous;
  if (code == key::kLeftDown || code == key::kLeftDouble) {
    if (ev.row >= top_ && ev.row <= bottom_ && ev.col >= left_ && ev.col <= right_) {
      model_.moveTo(topLine_ + ev.row - top_, leftCol_ + ev.col - left_);
      return std::nullopt;
    }
    if (outside_) return outside_(ev);
    return std::nullopt;
  }
  editKey(ev);
  return std::nullopt;
}

// A nonzero firstKey is applied before the first display, as if typed. Each round redraws before
// waiting, and the cursor is hidden when the loop ends.
TextEditor::Ending TextEditor::edit(int firstKey) {
  if (firstKey != 0) {
    if (auto done = applyKey(KeyEvent{firstKey})) return *done;
  }
  for (;;) {
    display();
    con_->screen().refresh();
    if (auto done = applyKey(con_->waitEvent())) {
      con_->screen().setCursorShape(CursorShape::kHidden);
      return *done;
    }
  }
}

}  // namespace kob::widgets
