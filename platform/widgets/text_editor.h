// TextEditor: the modal editor of a memo text in a box of the screen, with
// word wrap, insert and overwrite modes and its Ctrl keys.
//
// edit() runs until the editor exits and tells how:
//   Saved     a hot key whose binding returned true
//   Next      Ctrl+W (Ctrl+End), Alt+W or Ctrl+Enter: save, the form moves on
//   Previous  Shift+Tab: save, the form moves back
//   Escaped   Esc: the changes are dropped
//   Outside   a click outside the box that the outside-click hook took
// With every outcome but Escaped the caller takes text().
//
// Keys: characters insert or overwrite (Ins toggles the console's insert
// mode); Tab inserts blanks to the next tab stop in insert mode; Enter
// splits the line (insert) or goes to the next line (overwrite); Backspace,
// Del, Ctrl+Y (line), Ctrl+T (word right); Ctrl+C copies the whole text,
// Ctrl+X copies and clears it, Ctrl+V pastes (NUL and CR dropped, LF a line
// break); Alt+B reformats the paragraph; arrows, Home, End, PgUp, PgDn,
// Ctrl+Left, Ctrl+Right, Ctrl+PgUp and Ctrl+Home (start of the text),
// Ctrl+PgDn (end); the mouse wheel moves up and down; a left click in the box
// moves the cursor there. A key with a hot-key binding runs it first.
// A read-only editor moves but ignores every key that would change the text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/keys.h"
#include "platform/widgets/text_model.h"

namespace kob {
class Runtime;
class Console;
}  // namespace kob

namespace kob::widgets {

class TextEditor {
 public:
  enum class Ending { Saved, Next, Previous, Escaped, Outside };
  // Called with a click outside the box: an outcome ends the editor.
  using OutsideClick = std::function<std::optional<Ending>(const KeyEvent&)>;

  TextEditor(Runtime& rt, int top, int left, int bottom, int right, std::string_view text,
             int wrapWidth = 0, bool editable = true);

  void setColor(uint8_t attr) { color_ = attr; }
  void setOutsideClick(OutsideClick hook) { outside_ = std::move(hook); }

  Ending edit(int firstKey = 0);
  // Applies one event; an outcome when it ends the editor.
  std::optional<Ending> applyKey(const KeyEvent& ev);
  void display();

  std::string text() const { return model_.text(); }
  bool changed() const { return model_.changed(); }
  TextModel& model() { return model_; }
  int topLine() const { return topLine_; }

 private:
  int rows() const { return bottom_ - top_ + 1; }
  int cols() const { return right_ - left_ + 1; }
  void scrollToCursor();
  bool editKey(const KeyEvent& ev);
  bool moveKey(const KeyEvent& ev);

  Runtime* rt_;
  Console* con_;
  int top_, left_, bottom_, right_;
  TextModel model_;
  bool editable_;
  uint8_t color_ = 0x07;
  OutsideClick outside_;
  int topLine_ = 0;
  int leftCol_ = 0;
};

}  // namespace kob::widgets
