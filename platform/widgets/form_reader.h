// FormReader: the modal input loop over a list of field editors.
//
// read() enters the fields in order and returns when a field is left with
// Escape or Write, or when kill() is called (from a hot key, say): the field
// being edited is then left at once, without assigning its buffer. Each round: settle() picks the
// next position from the last field's exit state; preValidate() asks the
// field's entry condition; reader() runs the key loop in the field;
// postValidate() runs when the field is left and may keep the cursor there.
// A form framework derives from it and overrides these steps and applyKey().
//
// Positioning: Up goes to the previous field, Down and Enter to the next,
// Top to the first (then on downward), Bottom to the last (then on upward),
// Shortcut, MouseHit and JumpFailed to nextField(); a field refused by its
// entry condition (exit state When) is passed in the direction of the last
// move. Moving above the first field wraps to the last and below the last to
// the first, so the form never ends by moving past its edges. When no field
// at all can be entered (every entry condition refuses in one full round),
// read() ends instead of cycling for ever.
//
// Keys in a field (applyKey): a key bound in the console's hot-key table runs
// its binding (Ctrl+X, Ctrl+C and Ctrl+V never do: they are the clipboard's); a left click on the active field moves the cursor there, on
// another field jumps to it (MouseHit); a right click on the active field
// queues F1, on another field jumps to it and queues F1, elsewhere means Esc;
// everything else goes to the field editor.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/widgets/field_editor.h"

namespace kob::widgets {

class FormReader {
 public:
  explicit FormReader(Runtime& rt);
  virtual ~FormReader() = default;
  FormReader(const FormReader&) = delete;
  FormReader& operator=(const FormReader&) = delete;

  Runtime& runtime() const { return *rt_; }
  Console& console() const { return *con_; }

  void add(Ref<FieldEditor> field) { fields_.push_back(std::move(field)); }
  void clearFields() { fields_.clear(); }
  int size() const { return static_cast<int>(fields_.size()); }
  FieldEditor& field(int pos) const { return *fields_[static_cast<size_t>(pos - 1)]; }  // 1-based
  const std::vector<Ref<FieldEditor>>& fields() const { return fields_; }

  // Runs the loop; `start` > 0 enters that field first as it is. Returns
  // whether any field's value was changed and assigned.
  bool read(int start = 0);
  // Draws every field without focus.
  void display();

  // The direction of the last move between fields (fields refused by
  // their WHEN are passed over in it).
  bool movingDown() const { return movingDown_; }
  int position() const { return pos_; }  // 1-based, 0 when not reading
  FieldEditor* current() const { return pos_ > 0 && pos_ <= size() ? &field(pos_) : nullptr; }
  bool updated() const { return updated_; }
  void setUpdated(bool on) { updated_ = on; }
  void kill() { killed_ = true; }
  bool killed() const { return killed_; }
  ExitState lastExitState() const { return lastExit_; }
  int nextField() const { return next_; }
  void setNextField(int pos) { next_ = pos; }
  // Wrap-around at both ends (on by default).
  void setWrap(bool on) { wrap_ = on; }

  // Steps of the loop.
  virtual int settle(int pos, bool initial);
  virtual bool preValidate(FieldEditor& f);
  virtual void reader(FieldEditor& f);
  virtual bool postValidate(FieldEditor& f);
  virtual void applyKey(FieldEditor& f, const KeyEvent& ev);

  // The field under a screen cell (1-based), 0 for none.
  int fieldAt(int row, int col) const;

 private:
  int wrapped(int pos) const;
  void applyMouse(FieldEditor& f, const KeyEvent& ev);

  Runtime* rt_;
  Console* con_;
  std::vector<Ref<FieldEditor>> fields_;
  int pos_ = 0;
  int next_ = 0;
  bool movingDown_ = true;
  bool updated_ = false;
  bool killed_ = false;
  bool wrap_ = true;
  ExitState lastExit_ = ExitState::Stay;
};

}  // namespace kob::widgets
