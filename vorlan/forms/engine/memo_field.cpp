// MemoField: the memo editor of a form field.
#include "vorlan/forms/engine/memo_field.h"

#include "platform/console/console.h"
#include "platform/lang/runtime.h"

namespace kob::forms {

namespace {

std::string_view textOf(const Value& v) { return v.isText() ? v.asText() : std::string_view(); }

// Insert mode on for the life of the scope, off after.
class InsertMode {
 public:
  explicit InsertMode(Console& con) : con_(con) { con_.setInsertMode(true); }
  ~InsertMode() { con_.setInsertMode(false); }
  InsertMode(const InsertMode&) = delete;
  InsertMode& operator=(const InsertMode&) = delete;

 private:
  Console& con_;
};

}  // namespace

MemoField::MemoField(Runtime& rt, const VrlGet& field, uint8_t colour, widgets::TextEditor::OutsideClick outside)
    : rt_(rt),
      editor_(rt, field.row(), field.col(), field.row() + field.memoRows() - 1, field.col() + field.memoCols() - 1,
              textOf(field.value()), field.memoCols(), true) {
  editor_.setColor(colour);
  editor_.setOutsideClick(std::move(outside));
}

MemoField::Ending MemoField::edit() {
  editor_.display();
  InsertMode insert(rt_.service<Console>());
  return editor_.edit();
}

}  // namespace kob::forms
