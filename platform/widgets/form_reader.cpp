// FormReader: positioning, entry and exit steps and the key loop of a form.
#include "platform/widgets/form_reader.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/clipboard.h"

namespace kob::widgets {

FormReader::FormReader(Runtime& rt) : rt_(&rt), con_(&rt.service<Console>()) {}

void FormReader::display() {
  Screen::Batch batch(con_->screen());
  for (const auto& f : fields_) f->display(con_->screen());
}

// Fields are numbered from 1 and the first one hit wins. 0 means no field was hit.
int FormReader::fieldAt(int row, int col) const {
  for (int i = 1; i <= size(); ++i)
    if (field(i).hit(row, col)) return i;
  return 0;
}

// With 5 fields, 0 becomes 5 with wrapping and 1 without; 6 becomes 1 with wrapping and 0 without,
// which ends the form.
int FormReader::wrapped(int pos) const {
  if (pos < 1) return wrap_ ? size() : 1;
  if (pos > size()) return wrap_ ? 1 : 0;
  return pos;
}

// Returns the next field from the exit state of the field just left, or 0 to end the reading. pos
// 0 means the start: field 1, moving down. When repeats the last direction, so a refused field is
// skipped. The jump states take next_, clamped and then cleared.
int FormReader::settle(int pos, bool initial) {
  const int n = size();
  if (n == 0) return 0;
  if (pos == 0) {
    movingDown_ = true;
    return 1;
  }
  if (initial) return std::clamp(pos, 1, n);
  if (killed_) return 0;
  lastExit_ = field(pos).exitState();
  switch (lastExit_) {
    case ExitState::Escape:
    case ExitState::Write:
      return 0;
    case ExitState::Stay:
      return pos;
    case ExitState::Up:
      movingDown_ = false;
      return wrapped(pos - 1);
    case ExitState::Down:
    case ExitState::Enter:
      movingDown_ = true;
      return wrapped(pos + 1);
    case ExitState::Top:
      movingDown_ = true;
      return 1;
    case ExitState::Bottom:
      movingDown_ = false;
      return n;
    case ExitState::When:
      return wrapped(movingDown_ ? pos + 1 : pos - 1);
    case ExitState::Shortcut:
    case ExitState::MouseHit:
    case ExitState::JumpFailed: {
      const int target = std::clamp(next_, 1, n);
      movingDown_ = target >= pos;
      next_ = 0;
      return target;
    }
  }
  return 0;
}

// Returns whether any field's value was assigned. refusals counts entry refusals in a row; once it
// reaches the field count, every field has refused and the loop ends instead of cycling.
bool FormReader::read(int start) {
  updated_ = false;
  killed_ = false;
  lastExit_ = ExitState::Stay;
  int pos = start > 0 ? settle(start, true) : settle(0, false);
  int refusals = 0;
  while (pos != 0) {
    pos_ = pos;
    FieldEditor& f = field(pos);
    if (preValidate(f)) {
      refusals = 0;
      reader(f);
    } else if (f.exitState() == ExitState::When && ++refusals >= size()) {
      // No field can be entered: end rather than cycle.
      lastExit_ = ExitState::When;
      break;
    }
    pos = settle(pos, false);
  }
  return updated_;
}

bool FormReader::preValidate(FieldEditor& f) {
  if (killed_) {
    f.setExitState(ExitState::Escape);
    return false;
  }
  if (!f.entryAllowed()) {
    f.setExitState(ExitState::When);
    f.display(con_->screen());
    return false;
  }
  // The entry condition runs caller code, so killed_ is read again after it.
  if (killed_) {
    f.setExitState(ExitState::Escape);
    return false;
  }
  f.setExitState(ExitState::Stay);
  return true;
}

void FormReader::reader(FieldEditor& f) {
  Screen& screen = con_->screen();
  f.setFocus();
  f.display(screen);
  // The cursor is a block in insert mode and an underline otherwise.
  while (f.exitState() == ExitState::Stay && !killed_) {
    screen.setCursorShape(con_->insertMode() ? CursorShape::kBlock : CursorShape::kUnderline);
    screen.refresh();
    const KeyEvent ev = con_->waitEvent();
    applyKey(f, ev);
    const EditBuffer* b = f.buffer();
    // A typed-out field ends as Enter when it is set to auto-end or confirmation is off.
    if (f.exitState() == ExitState::Stay && b && b->typedOut() && (f.autoEnd() || !rt_->settings().confirm))
      f.setExitState(ExitState::Enter);
    // A refused exit puts the field back to Stay, so the loop keeps reading keys in it.
    if (f.exitState() != ExitState::Stay && !postValidate(f)) f.setExitState(ExitState::Stay);
    if (f.hasFocus()) f.display(screen);
  }
  f.killFocus();
  f.display(screen);
  screen.setCursorShape(CursorShape::kHidden);
}

bool FormReader::postValidate(FieldEditor& f) {
  // Escape skips the date check, the assignment and VALID.
  if (f.exitState() == ExitState::Escape) return true;
  if (f.buffer() && f.buffer()->badDate()) {
    con_->beep();
    return false;
  }
  // After assign() the buffer is rebuilt from the stored value, so changed() is false again and a
  // later exit does not assign twice.
  if (f.changed()) {
    f.assign();
    f.updateBuffer();
    updated_ = true;
  }
  return f.exitAllowed();
}

void FormReader::applyKey(FieldEditor& f, const KeyEvent& ev) {
  // Hot keys win over field keys, except clipboard keys and mouse events.
  if (!ev.isMouse() && !isClipboardKey(ev) && con_->hotKeys().contains(ev.code)) {
    con_->runHotKey(ev.code);
    return;
  }
  if (ev.isMouse()) {
    applyMouse(f, ev);
    return;
  }
  f.applyKey(*con_, ev);
}

void FormReader::applyMouse(FieldEditor& f, const KeyEvent& ev) {
  const int target = fieldAt(ev.row, ev.col);
  // A left click in the current field moves the cursor, and on another field it jumps there. A
  // right click queues F1, after jumping when it lands on another field, and acts as Esc outside
  // every field. The wheel moves up or down one field.
  switch (ev.code) {
    case key::kLeftDown:
    case key::kLeftDouble:
      if (target == pos_) f.clickAt(ev.col);
      else if (target > 0) {
        next_ = target;
        f.setExitState(ExitState::MouseHit);
      }
      break;
    case key::kRightDown:
      if (target == pos_) con_->queue().push(key::kF1);
      else if (target > 0) {
        next_ = target;
        f.setExitState(ExitState::MouseHit);
        con_->queue().push(key::kF1);
      } else {
        f.applyKey(*con_, KeyEvent{key::kEsc});
      }
      break;
    case key::kWheelForward:
      f.setExitState(ExitState::Up);
      break;
    case key::kWheelBackward:
      f.setExitState(ExitState::Down);
      break;
    default:
      break;
  }
}

}  // namespace kob::widgets
