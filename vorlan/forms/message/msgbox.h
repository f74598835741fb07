// MessageBox: the modal message box of the program (information, stop,
// exclamation, and questions with two or three buttons), drawn centred on the
// console over the screen, which it puts back when it closes.
//
// The text breaks lines at "§" and line ends and wraps longer lines at
// blanks; the title is "ATTENZIONE" unless another is given. The focused
// button is drawn between pointers in the focus colour, the others plain
// (button_face.h). Keys: Enter
// presses the focused button; Left / Shift+Tab and Right / Tab move the focus
// (wrapping round); the first letter of a caption presses that button; a left
// click presses the button under it. Esc, the "X" of the title bar and the
// window's close event close the box: that is Cancel in a box with Cancel, OK
// in a box with OK alone, and nothing in a Yes/No box.
//
// Results: OK 1, Cancel 2, Retry 4, Yes 6, No 7.
//
//   if (msgYesNo(rt, "Confermi la cancellazione?")) ...
//   while (msgRetryCancel(rt, "File in uso") == kResultRetry) ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::forms {

constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;
constexpr int kResultRetry = 4;
constexpr int kResultYes = 6;
constexpr int kResultNo = 7;

constexpr std::string_view kDefaultTitle = "ATTENZIONE";

// How many modal boxes (message boxes and alerts) the current form's steps
// have shown: a Runtime service, so that the form engine can tell whether a
// field's check has already said why it refused. A form run from a step
// (DATAENTRY) puts the count back when it ends: its boxes are its own.
struct BoxCount {
  int shown = 0;
};

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class BoxIcon { Information, Stop, Exclamation, Question };

// The box's colours: the desktop's, not the application's colour slots.
struct MessageBoxLook {
  static constexpr uint8_t kBody = 0xF0;
  static constexpr uint8_t kTitle = 0x1F;
  static constexpr uint8_t kButton = 0x70;  // the buttons not focused (button_face.h)
};

struct MessageBoxSpec {
  std::string text;
  std::string title = std::string(kDefaultTitle);
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::Information;
  int focus = 0;  // the preselected button, 0-based
};

class MessageBox {
 public:
  MessageBox(Runtime& rt, MessageBoxSpec desc);
  // Shows the box, runs its keys and returns the result of the button
  // chosen. Errors of the input (a headless script that runs out) pass
  // through after the screen is put back.
  int run();

 private:
  struct Button {
    std::string caption;
    int result;
    int col = 0;  // where the button starts on its row
  };
  static constexpr int kButtonWidth = 10;

  void layout();
  void draw() const;
  void drawButtons() const;
  int closeResult() const;  // 0: the box cannot be closed
  int buttonAt(int row, int col) const;
  int letterButton(int code) const;
  // The result an event gives, or 0 when the box stays open.
  int apply(int code, int row, int col);

  Runtime& rt_;
  MessageBoxSpec spec_;
  std::vector<std::string> lines_;
  std::vector<Button> buttons_;
  int focus_ = 0;
  int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
  int buttonRow_ = 0;
};

// The boxes by kind; an empty title counts as the default one.
int msgInfo(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
int msgStop(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
int msgExclamation(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
int msgOkCancel(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
bool msgYesNo(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
bool msgNoYes(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
int msgYesNoCancel(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);
int msgRetryCancel(Runtime& rt, std::string_view text, std::string_view title = kDefaultTitle);

// A system sound by name ("SystemExclamation", "SystemQuestion") or number:
// the console's bell.
void playSound(Runtime& rt, std::string_view name);

}  // namespace kob::forms
