// FormEngine (class `vrl_GetList`): a running data-entry form. It reads a
// FormSpec into fields and labels, draws frame, labels and fields, loads each
// field from its source and runs the platform's input loop with the form's
// own entry step (WHEN, hidden fields, field keys), exit step (VALID, form
// and field keys) and key handling.
//
// Contract:
// - One form is current at a time (the CurrentForm service); formRead()
//   makes this one current and close() gives the previous one back, with the
//   hot keys, colour setting and cursor shape it had.
// - Expressions see the protocol variables `_VAR` and `_EXITKEY` created by
//   the caller (DATAENTRY); they are set before every WHEN, VALID, decode and
//   key expression.
// - Expressions see the variables behind the fields as typed on the form,
//   not as they were before it: a field whose source is a variable (or an
//   element of an array variable) writes its value there before each
//   expression runs, and a value an expression puts there shows in the
//   field (form_sources.h). A form left with Esc puts back what it wrote.
//   The pass that loads the fields (defaults, WHEN, decodes) reads the
//   variables as they stand: nothing is typed yet.
// - Esc ends the form at once, the field's entry value put back; a form key
//   whose expression yields true ends it as confirmed.
// - When no field can be entered, the loop waits for a key (Esc ends the
//   form, a form key runs) instead of cycling through the fields.
// - Ctrl+V in a field types the clipboard with its control characters
//   dropped; a typed character the code page cannot hold is told in a box.
// - A field's check (VALID) that shows its own message box is the only box
//   of that refusal: the engine's "Valore errato o non ammesso", with the
//   field's name and what it expects (refusal_text.h), is shown only when
//   the check showed none.
// - A number that cannot be read whole as typed ("1,2,3", "12a") is refused
//   with its own message before any check runs.
// - An error of the language in one of the form's expressions does not end
//   the program: it is told ("Errore nella maschera, campo <prompt>: ..."),
//   written to the error log by the central handler, the expression yields
//   nil (a WHEN or VALID false) and the form goes on (form_fault.h).
// - A field that holds a date is given only a date (vrl_get.h): a key's
//   choice or a check's _VAR it cannot hold is refused, the field unchanged.
// - With FormSpec::backUnchecked, leaving a field towards an earlier one
//   assigns what was typed without running its check.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console/hotkeys.h"
#include "platform/console/screen.h"
#include "platform/widgets/form_reader.h"
#include "platform/widgets/text_editor.h"
#include "vorlan/forms/engine/form_engine_form.h"
#include "vorlan/forms/engine/form_engine_tooltip.h"
#include "vorlan/forms/engine/form_sources.h"
#include "vorlan/forms/engine/vrl_get.h"
#include "vorlan/forms/window.h"

namespace kob::forms {

class FormEngine : public Object, public widgets::FormReader {
 public:
  explicit FormEngine(Runtime& rt);
  std::string_view className() const override { return "VRL_GETLIST"; }

  // Reads the form: makes it current, computes its place (numeric top and
  // left replace the form's), binds the form keys and builds the fields,
  // appending each to `getList` when given.
  void formRead(const FormSpec& desc, const Value& top, const Value& left, ArrayData* getList);
  // Draws frame (mode > 0), labels and fields; with load, fills every field
  // from its source and default.
  void show(int frameMode, bool load = true);
  // The input of a form without fields: keys until Esc or a form key whose
  // expression yields true.
  void runKeysOnly();
  // Restores what formRead() changed; true unless the form ended with Esc.
  bool close();
  bool closed() const { return closed_; }

  bool validateAllGets();
  bool validateGet(VrlGet& f);
  void refresh();
  void reload();
  // Every visible field shown again as stored, `_INIT` true: from its
  // source, or from its default when it has none; then the decodes. The
  // master-record driver calls it after a save refused because the record
  // changed elsewhere.
  void reloadStored();
  // Field `pos` drawn again with its decode run beside it (FORCEREPL with
  // redisplay); the active field, `_VAR` and the cursor are kept.
  void redisplay(int pos);

  // What the user knows field `pos` by: the label just before it on its row
  // (with no other field between), the column heading over it in a grid,
  // or its help line; blanks and a closing ":" dropped; "" when none.
  std::string caption(int pos) const;

  // Position 1..n of the field whose source is `name` (case ignored), 0 when
  // absent.
  int getPos(std::string_view name) const;
  VrlGet& get(int pos) const { return static_cast<VrlGet&>(field(pos)); }
  // The active field: the one being edited, or the one a pass of the engine
  // is working on; nullptr when none.
  VrlGet* active() const { return activePos_ > 0 && activePos_ <= size() ? &get(activePos_) : nullptr; }
  int activePos() const { return activePos_; }
  void setActive(int pos) { activePos_ = pos; }

  const std::string& formName() const { return name_; }
  int exitKey() const { return exitKey_; }
  char hotKeyMode() const { return hotKeyMode_; }
  const std::string& keyExpression() const { return keyFun_; }
  int frameMode() const { return frameMode_; }
  int top() const { return top_; }
  int left() const { return left_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const std::string& header() const { return header_; }
  const std::string& footer() const { return footer_; }
  const std::string& formKeys() const { return formKeys_; }
  uint8_t standardColour() const { return standard_; }
  uint8_t unselectedColour() const { return unselected_; }
  uint8_t enhancedColour() const { return enhanced_; }
  FormEngine* savedForm() const { return saved_.get(); }

  // A form or field key was pressed (mode 'U' or 'C'): remember it and end
  // the field as with Enter so that the exit step runs. True, so that the
  // memo editor ends too.
  Value hotKey(char mode, int code, const std::string& list);
  // Evaluates an expression text of the form.
  Value eval(std::string_view text);
  // Evaluates the expression of the key pressed; an unexpected failure
  // inside it is the framework's error of a failed key (key_fault.h).
  Value evalKey();

  // Loop steps.
  int settle(int pos, bool initial) override;
  bool preValidate(widgets::FieldEditor& f) override;
  void reader(widgets::FieldEditor& f) override;
  bool postValidate(widgets::FieldEditor& f) override;
  void applyKey(widgets::FieldEditor& f, const KeyEvent& ev) override;

 protected:
  // A move wrapped round an edge of the form (down: past the last field).
  virtual void wrapped(bool /*down*/) {}
  // Whether Enter on a form of one field stays on it (a grid moves on).
  virtual bool stayOnSingleEnter() const { return true; }
  // Whether the header names the columns of the fields under it (a grid).
  virtual bool headerNamesColumns() const { return false; }
  // The exit step of every field: whether it may be left.
  bool postInput(VrlGet& f);
  // Loads every field from its source (defaults replace empty values, or
  // every value), draws it and runs the decodes.
  void loadAll(bool defaultsAlways);
  // The decode of every visible field that has one, each made active.
  void decodeAll();

 private:
  void loadFields(bool defaultsAlways);
  void reloadStoredFields();
  void readPlace(const FormSpec& desc, const Value& top, const Value& left);
  void readColours(std::string_view colours);
  void bindFormKeys();
  void addField(int item, const FormFieldSpec& desc, ArrayData* getList);
  void drawKeyBar();
  void loadField(VrlGet& f);
  // Whether the field is being left towards an earlier field.
  bool movingBack(const VrlGet& f) const;
  // Leaves the field with what was typed, its check not run.
  void leaveUnchecked(VrlGet& f);
  void prepToEdit(VrlGet& f);
  void bindFieldKeys(VrlGet& f);
  // Shift+F1: the menu of the form's keys; F1 in a field with keys: the
  // menu of the field's keys. The chosen key is queued.
  void formMenu();
  void contextMenu(VrlGet& f);
  void runDecode(VrlGet& f);
  bool refused(widgets::FieldEditor& f);
  void waitForKey(widgets::FieldEditor& f);
  void memoReader(VrlGet& f);
  // One run of the memo editor; true when the field is left.
  bool editMemo(VrlGet& f);
  std::optional<widgets::TextEditor::Ending> memoClick(const KeyEvent& ev, int pos, int& jump);
  void pasteFiltered();
  // A typed character the code page cannot hold: said, not dropped silently.
  void tellLostChar(char32_t cp);
  // The key a left click on the frame means: Esc on its "X", Shift+F1 on
  // its "?", the key under it on the key bar; 0 elsewhere.
  int frameClickKey(const KeyEvent& ev) const;
  // A mouse move with help on: the tooltip of the field or key under it.
  void toolTip(const KeyEvent& ev);
  std::string macro(const std::string& text);
  // What the user knows field `pos` by, for the messages of its errors: its
  // prompt, else its source.
  std::string fieldPrompt(int pos) const;
  // Each field's prompt: the label just before it on its row, else its
  // help line; blanks and a closing ":" dropped.
  void namePrompts();
  Value evalSource(std::string_view text);
  void setVar(std::string_view name, const Value& v);
  Value var(std::string_view name);

  struct Label {
    int row, col;
    std::string text;
  };

  Ref<FormEngine> saved_;  // SavedForm
  uint8_t savedStandard_ = 0x07;
  HotKeys::Set savedKeys_;
  std::string savedButtons_;  // the key-bar click map before the form
  CursorShape savedCursor_ = CursorShape::kHidden;
  int savedGet_ = 0;
  std::vector<Label> labels_;
  HotKeys::Set formKeySet_;  // aFormKeys
  std::string formKeys_;     // cFormKeys
  char hotKeyMode_ = ' ';
  std::string keyFun_;
  int frameMode_ = 2;
  std::string header_, footer_, help_;
  int exitKey_ = 0;
  int butLine_ = 0, butLeft_ = 0;
  std::string buttons_;  // this form's key-bar click map
  FormTooltip tooltip_;
  FormSources sources_;  // fields whose source is a variable
  Ref<Window> win_;
  int top_ = 0, left_ = 0, rows_ = 0, cols_ = 0;
  std::string name_;
  uint8_t standard_ = 0x07, unselected_ = 0x07, enhanced_ = 0x70;
  int activePos_ = 0;
  int refusals_ = 0;
  bool waiting_ = false;
  bool closed_ = false;
  bool defaultsAlways_ = false;
  bool loading_ = false;  // the fields are being loaded from their sources
  bool backUnchecked_ = false;
  bool escapedKeysOnly_ = false;
  bool current_ = false;
};

// The form being run (THISFORM), as a service of the Runtime.
struct CurrentForm {
  Ref<FormEngine> form;
};

}  // namespace kob::forms
