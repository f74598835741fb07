// FieldEditor: focus, assignment, drawing and the editing keys of one field.
#include "platform/widgets/field_editor.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/clipboard.h"

namespace kob::widgets {

namespace {

bool bellOn(Runtime& rt) {
  auto it = rt.settings().others.find("BELL");
  return it != rt.settings().others.end() && it->second.asLogical();
}

}  // namespace

FieldEditor::FieldEditor(Runtime& rt, int row, int col, ValueAccessor access, std::string picture)
    : rt_(&rt), row_(row), col_(col), access_(std::move(access)), picture_(std::move(picture)) {}

void FieldEditor::setPicture(std::string picture) {
  picture_ = std::move(picture);
  if (hasFocus()) updateBuffer();
}

void FieldEditor::setValue(const Value& v) {
  access_.set(v);
  if (hasFocus()) updateBuffer();
}

// Snapshots the accessor's value into original_ for undo() and Ctrl-U, and builds the mask from
// the picture and that value on each focus, so a value whose type has changed gets a matching
// mask. exit_ goes back to Stay so the reader's key loop runs.
void FieldEditor::setFocus() {
  original_ = access_.get();
  buffer_ = std::make_unique<EditBuffer>(FieldMask(picture_, original_, rt_->settings()), original_);
  exit_ = ExitState::Stay;
}

// Dropping the buffer is what makes hasFocus() false. Edits not yet written by assign() are lost.
void FieldEditor::killFocus() { buffer_.reset(); }

void FieldEditor::assign() {
  if (buffer_) access_.set(buffer_->value());
}

// The accessor gets the original back before the buffer is reset, so both agree even if focus is
// dropped next.
void FieldEditor::undo() {
  access_.set(original_);
  if (buffer_) buffer_->reset(original_);
}

// Replaces the buffer rather than editing it, so the cursor, changed() and the entry state are
// those of a freshly built buffer. Without focus it does nothing.
void FieldEditor::updateBuffer() {
  if (!buffer_) return;
  const Value v = access_.get();
  buffer_ = std::make_unique<EditBuffer>(FieldMask(picture_, v, rt_->settings()), v);
}

// Without focus the width is the length of the masked display, which can be longer than size() for
// a number, date or logical.
int FieldEditor::displayWidth() const {
  if (buffer_) {
    const int scroll = buffer_->mask().functions().scrollWidth;
    return scroll > 0 ? scroll : buffer_->mask().size();
  }
  const FieldMask mask(picture_, access_.get(), rt_->settings());
  const int scroll = mask.functions().scrollWidth;
  return scroll > 0 ? scroll : static_cast<int>(mask.display(access_.get()).size());
}

// Returns a 0-based offset into the buffer, clamped so the window never runs past the end. Wide
// windows keep the cursor about four columns from the right edge; narrow ones centre it. For
// example, w=10, len=30 and pos=15 give cursor=16 and start=max(1, min(10, 21))=10, so the offset
// is 9 and the screen cursor lands six columns in.
int FieldEditor::scrollStart() const {
  if (!buffer_) return 0;
  const int w = displayWidth();
  const int len = static_cast<int>(buffer_->text().size());
  if (len <= w) return 0;
  const int cursor = buffer_->pos() + 1;
  const int start = w > 8 ? std::max(1, std::min(cursor - w + 4, len - w + 1))
                          : std::max(1, std::min(cursor - w / 2, len - w + 1));
  return start - 1;
}

std::string FieldEditor::shownText() const {
  const int w = displayWidth();
  std::string text;
  if (buffer_) text = buffer_->text();
  else text = FieldMask(picture_, access_.get(), rt_->settings()).display(access_.get());
  // A password field shows one star per character of the trimmed text and is never scrolled.
  if (password_) text = std::string(trimmed(text).size(), '*');
  else text = text.substr(std::min(text.size(), static_cast<size_t>(scrollStart())));
  // This cuts or pads the text to exactly the display width.
  text.resize(static_cast<size_t>(std::max(0, w)), ' ');
  return text;
}

void FieldEditor::display(Screen& screen) const {
  screen.write(row_, col_, shownText(), buffer_ ? focusColor_ : normal_);
  if (buffer_) screen.setCursor(row_, col_ + buffer_->pos() - scrollStart());
}

// The screen column becomes a buffer index by adding the scroll offset. moveTo() then skips
// forward past literals.
void FieldEditor::clickAt(int col) {
  if (buffer_) buffer_->moveTo(col - col_ + scrollStart());
}

// The result of type() is ignored here, so a refused character is silent unless the buffer is
// typed out. The bell also sounds for a refused key while the buffer is already typed out.
void FieldEditor::typeChar(Console& con, unsigned char c) {
  EditBuffer& b = *buffer_;
  b.type(c, con.insertMode());
  if (b.typedOut() && bellOn(*rt_)) con.beep();
}

// Ctrl-V pushes the clipboard into the key queue, so each character is typed in turn under the
// mask rules. Copy and cut store the trimmed buffer. A password field never copies out but still
// swallows the key.
bool FieldEditor::applyClipboardKey(Console& con, const KeyEvent& ev) {
  if (!isClipboardKey(ev)) return false;
  std::string& clip = rt_->service<Clipboard>().text;
  if (ev.code == key::ctrlLetter('V')) {
    con.queue().pushText(clip);
  } else if (!password_) {
    clip = trimmed(buffer_->text());
    if (ev.code == key::ctrlLetter('X')) buffer_->clear();
  }
  return true;
}

// On Esc the value is undone before the exit state is set, so the accessor holds the original when
// the reader sees Escape.
bool FieldEditor::applyLeaveKey(const KeyEvent& ev) {
  switch (ev.code) {
    case key::kUp:
    case key::kShiftTab: exit_ = ExitState::Up; return true;
    case key::kDown:
    case key::kTab: exit_ = ExitState::Down; return true;
    case key::kEnter: exit_ = ExitState::Enter; return true;
    case key::kCtrlHome: exit_ = ExitState::Top; return true;
    case key::kCtrlEnd: exit_ = ExitState::Bottom; return true;
    case key::kEsc:
      undo();
      exit_ = ExitState::Escape;
      return true;
    default: return false;
  }
}

// PgUp and PgDn are swallowed without effect. Any other key reaches the buffer only if it is a
// code from 32 to 255 other than 127 with no Ctrl or Alt. Everything else is left to the caller.
bool FieldEditor::applyEditKey(Console& con, const KeyEvent& ev) {
  EditBuffer& b = *buffer_;
  switch (ev.code) {
    case key::kPgUp:
    case key::kPgDn: return true;
    case key::kHome: b.home(); return true;
    case key::kEnd: b.end(); return true;
    case key::kLeft: b.left(); return true;
    case key::kRight: b.right(); return true;
    case key::kCtrlLeft: b.wordLeft(); return true;
    case key::kCtrlRight: b.wordRight(); return true;
    case key::kBackspace: b.backspace(); return true;
    case key::kDel: b.deleteChar(); return true;
    case key::kCtrlBackspace: b.deleteWordLeft(); return true;
    case key::kIns: con.setInsertMode(!con.insertMode()); return true;
    case key::ctrlLetter('U'): b.reset(original_); return true;
    case key::ctrlLetter('T'): b.deleteWordRight(); return true;
    case key::ctrlLetter('Y'): b.deleteToEnd(); return true;
    default: break;
  }
  if (ev.code < 32 || ev.code > 255 || ev.code == 127 || ev.ctrl() || ev.alt()) return false;
  typeChar(con, static_cast<unsigned char>(ev.code));
  return true;
}

bool FieldEditor::applyKey(Console& con, const KeyEvent& ev) {
  // Clipboard keys are tried before leaving and editing keys. Without focus, and for every mouse
  // event, nothing is handled.
  if (!buffer_ || ev.isMouse()) return false;
  return applyClipboardKey(con, ev) || applyLeaveKey(ev) || applyEditKey(con, ev);
}

}  // namespace kob::widgets
