// VrlGet (class `vrl_Get`): one input field of a form, built on the
// platform's field editor. It adds the form record's expression texts, the
// picture prefixes (hidden "h", password "p", auto-ending "*", memo "m"), the
// numeric mask with thousands separators that is shown but not edited, the
// input length fixed by _LGET, and its own drawing and hit test.
//
// Contract:
// - A hidden field draws nothing and is never hit.
// - A memo field draws the first memoRows() lines of its text wrapped at
//   memoCols(), each padded to the box width, and is hit inside its box.
// - setValue() (varPut) assigns only text, number, date, logical and empty
//   values; anything else is ignored.
// - A field that holds a date (its value is a date, or it is empty and its
//   picture has "@D") holds only a date: an empty value becomes the empty
//   date, a text written whole as a date in the date format becomes that
//   date, anything else is refused with a message naming the field (its
//   prompt) and the field keeps its value.
// - beginNumericEdit() blanks the display width and edits without the
//   separators; endNumericEdit() puts the separators back.
#pragma once

#include <string>
#include <string_view>

#include "platform/widgets/field_editor.h"
#include "vorlan/forms/engine/form_engine_form.h"

namespace kob::forms {

// A picture split into its prefixes and the edit mask.
struct PictureParts {
  bool hidden = false;
  bool password = false;
  bool autoEnd = false;
  bool memo = false;
  int memoRows = 0;
  int memoCols = 0;
  std::string mask;
};

// Splits a picture whose leading "=" has already been evaluated.
PictureParts splitPicture(std::string_view picture);
// The mask with the thousands separators of its template removed.
std::string maskWithoutSeparators(std::string_view mask);

class VrlGet : public widgets::FieldEditor {
 public:
  VrlGet(Runtime& rt, int item, int row, int col, widgets::ValueAccessor access, FieldTexts texts,
         const PictureParts& picture);
  std::string_view className() const override { return "VRL_GET"; }

  int item() const { return item_; }  // nItem, 1-based
  const FieldTexts& texts() const { return texts_; }
  const std::string& numPict() const { return numPict_; }  // cNumPict
  int inputLen() const { return inputLen_; }
  void setInputLen(int len) { inputLen_ = len; }
  bool noEnter() const { return autoEnd(); }
  bool hidden() const { return hidden_; }
  void setHidden(bool on) { hidden_ = on; }
  bool isMemo() const { return memo_; }
  int memoRows() const { return memoRows_; }
  int memoCols() const { return memoCols_; }
  // The key list active while the field is edited (evaluated on entry).
  const std::string& activeKeys() const { return activeKeys_; }
  void setActiveKeys(std::string keys) { activeKeys_ = std::move(keys); }

  void setValue(const Value& v) override;
  // setValue(); false when the value was refused (and the user told).
  bool put(const Value& v);
  // What the user knows the field by (its label), for messages.
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
  void display(Screen& screen) const override;
  bool hit(int row, int col) const override;
  // The platform's client-area code when inside, 0 otherwise.
  int hitTest(int row, int col) const;
  // Draws the value through the mask in the given colour (a refused field).
  void displayIn(Screen& screen, uint8_t attr) const;

  void beginNumericEdit(Screen& screen);
  void endNumericEdit();

  // The first `rows` lines of `text` wrapped at `cols`.
  static std::vector<std::string> memoLines(std::string_view text, int cols, int rows);

 private:
  // varPut: only the kinds of value a field can hold.
  void store(const Value& v);

  int item_;
  FieldTexts texts_;
  std::string numPict_;
  int inputLen_ = 0;
  bool hidden_ = false;
  bool memo_ = false;
  int memoRows_ = 0;
  int memoCols_ = 0;
  std::string activeKeys_;
  std::string prompt_;
};

}  // namespace kob::forms
