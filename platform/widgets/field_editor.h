// FieldEditor: one input field of a form: its place on the screen, its value
// accessor, its edit mask, colours, entry condition (WHEN) and exit step
// (VALID), and the editing keys that act inside it.
//
// Contract:
// - Without focus the field shows its value through the mask in the normal
//   colour; with focus it shows the edit buffer in the focus colour, scrolled
//   to the cursor when "@S<n>" makes it narrower than the buffer. A password
//   field shows one "*" per character of the trimmed text.
// - setFocus() reads the value through the accessor and builds the buffer;
//   assign() writes the buffer's value back through the accessor; killFocus()
//   drops the buffer. undo() puts back the value read at setFocus().
// - applyKey() handles the editing keys and the keys that leave the field by
//   setting exitState(); keys it does not know are left to the caller (it
//   returns false).
// - The entry condition and exit step default to "allowed".
// - A form framework may replace setValue(), display() and hit() (hidden
//   fields, memo boxes, captions); the form reader calls them virtually.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/console/keys.h"
#include "platform/console/screen.h"
#include "platform/core/value.h"
#include "platform/widgets/edit_buffer.h"
#include "platform/widgets/exit_state.h"
#include "platform/widgets/field_mask.h"
#include "platform/widgets/value_accessor.h"

namespace kob {
class Runtime;
class Console;
}  // namespace kob

namespace kob::widgets {

class FieldEditor : public Object {
 public:
  using Step = std::function<bool(FieldEditor&)>;

  FieldEditor(Runtime& rt, int row, int col, ValueAccessor access, std::string picture = {});
  std::string_view className() const override { return "GET"; }

  Runtime& runtime() const { return *rt_; }
  int row() const { return row_; }
  int col() const { return col_; }
  void moveTo(int row, int col) {
    row_ = row;
    col_ = col;
  }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture);
  // normal: without focus; focus: while edited.
  void setColors(uint8_t normal, uint8_t focus) {
    normal_ = normal;
    focusColor_ = focus;
  }
  uint8_t normalColor() const { return normal_; }
  uint8_t focusColor() const { return focusColor_; }
  void setPassword(bool on) { password_ = on; }
  bool password() const { return password_; }
  // The field ends by itself when its last position is typed, whatever the
  // confirmation setting.
  void setAutoEnd(bool on) { autoEnd_ = on; }
  bool autoEnd() const { return autoEnd_; }

  void setEntryCondition(Step when) { when_ = std::move(when); }
  void setExitStep(Step valid) { valid_ = std::move(valid); }
  bool entryAllowed() { return !when_ || when_(*this); }
  bool exitAllowed() { return !valid_ || valid_(*this); }

  ExitState exitState() const { return exit_; }
  void setExitState(ExitState s) { exit_ = s; }

  // Value and buffer.
  Value value() const { return access_.get(); }
  virtual void setValue(const Value& v);  // through the accessor; refreshes the buffer
  ValueAccessor& accessor() { return access_; }
  bool hasFocus() const { return buffer_ != nullptr; }
  void setFocus();
  void killFocus();
  void assign();
  void undo();
  // Rebuilds the buffer from the accessor's value (with focus).
  void updateBuffer();
  const EditBuffer* buffer() const { return buffer_.get(); }
  EditBuffer* buffer() { return buffer_.get(); }
  bool changed() const { return buffer_ && buffer_->changed(); }
  Value original() const { return original_; }

  // Drawing and hit test.
  int displayWidth() const;
  // The text shown now (masked, scrolled), exactly displayWidth() long.
  std::string shownText() const;
  virtual void display(Screen& screen) const;
  virtual bool hit(int row, int col) const { return row == row_ && col >= col_ && col < col_ + displayWidth(); }
  // A click on screen column `col` of the field moves the cursor there
  // (skipping literals).
  void clickAt(int col);

  // Applies one editing or leaving key; false when the key means nothing here.
  bool applyKey(Console& con, const KeyEvent& ev);

 private:
  int scrollStart() const;
  void typeChar(Console& con, unsigned char c);
  bool applyClipboardKey(Console& con, const KeyEvent& ev);
  bool applyLeaveKey(const KeyEvent& ev);
  bool applyEditKey(Console& con, const KeyEvent& ev);

  Runtime* rt_;
  int row_;
  int col_;
  ValueAccessor access_;
  std::string picture_;
  std::string name_;
  uint8_t normal_ = 0x07;
  uint8_t focusColor_ = 0x70;
  bool password_ = false;
  bool autoEnd_ = false;
  Step when_;
  Step valid_;
  ExitState exit_ = ExitState::Stay;
  Value original_;
  std::unique_ptr<EditBuffer> buffer_;
};

}  // namespace kob::widgets
