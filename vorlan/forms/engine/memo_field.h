// MemoField (class `vrl_memo`): the text box in which a memo field of a
// form is edited: the platform's text editor over the field's box, editable,
// wrapping at the box width, in the given colour. edit() draws it and runs
// the editor with insert mode on, which it switches off again however the
// editor ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/text_editor.h"
#include "vorlan/forms/engine/vrl_get.h"

namespace kob::forms {

class MemoField {
 public:
  using Ending = widgets::TextEditor::Ending;

  MemoField(Runtime& rt, const VrlGet& field, uint8_t colour, widgets::TextEditor::OutsideClick outside);
  Ending edit();
  bool changed() const { return editor_.changed(); }
  std::string text() const { return editor_.text(); }

 private:
  Runtime& rt_;
  widgets::TextEditor editor_;
};

}  // namespace kob::forms
