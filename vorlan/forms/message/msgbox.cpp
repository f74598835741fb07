// The message box: layout, drawing and its key loop.
#include "vorlan/forms/message/msgbox.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/message/button_face.h"
#include "vorlan/forms/message/message_text.h"

namespace kob::forms {
namespace {

struct Caption {
  const char* text;
  int result;
};

// Each entry pairs a caption with the result returned when it is chosen; layout() places them left
// to right in this order.
std::vector<Caption> captionsOf(BoxButtons b) {
  switch (b) {
    case BoxButtons::Ok: return {{"OK", kResultOk}};
    case BoxButtons::OkCancel: return {{"OK", kResultOk}, {"Annulla", kResultCancel}};
    case BoxButtons::YesNo: return {{"S\xEC", kResultYes}, {"No", kResultNo}};
    case BoxButtons::YesNoCancel:
      return {{"S\xEC", kResultYes}, {"No", kResultNo}, {"Annulla", kResultCancel}};
    case BoxButtons::RetryCancel: return {{"Riprova", kResultRetry}, {"Annulla", kResultCancel}};
  }
  // Reached only with a value outside the listed enumerators.
  return {{"OK", kResultOk}};
}

const char* iconText(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information: return "(i)";
    case BoxIcon::Stop: return "(X)";
    case BoxIcon::Exclamation: return "(!)";
    case BoxIcon::Question: return "(?)";
  }
  return "(i)";
}

constexpr int kIconWidth = 4;  // the icon and a blank
constexpr int kButtonGap = 2;

// Restores a saved box when the scope ends, also when an error unwinds.
class RestoreGuard {
 public:
  // The cursor shape is read when the guard is built, before run() hides the cursor, so the
  // destructor restores the shape in use before the box.
  RestoreGuard(Screen& s, SavedBox box) : s_(s), box_(std::move(box)), shape_(s.cursorShape()) {}
  ~RestoreGuard() {
    s_.restore(box_);
    s_.setCursorShape(shape_);
  }
  RestoreGuard(const RestoreGuard&) = delete;
  RestoreGuard& operator=(const RestoreGuard&) = delete;

 private:
  Screen& s_;
  SavedBox box_;
  CursorShape shape_;
};

}  // namespace

MessageBox::MessageBox(Runtime& rt, MessageBoxSpec desc) : rt_(rt), spec_(std::move(desc)) {
  if (spec_.title.empty()) spec_.title = std::string(kDefaultTitle);
  for (const Caption& c : captionsOf(spec_.buttons)) buttons_.push_back({c.text, c.result});
  // An out-of-range focus is clamped, not reset: 5 with two buttons focuses the second, -1 the
  // first.
  focus_ = std::clamp(spec_.focus, 0, static_cast<int>(buttons_.size()) - 1);
  layout();
}

void MessageBox::layout() {
  const Screen& s = rt_.service<Console>().screen();
  // The text gets the screen width less eight columns and the icon, but at least 10: 80 columns
  // give 68.
  const int maxText = std::max(s.cols() - 8 - kIconWidth, 10);
  lines_ = wrapLines(splitMessageLines(spec_.text), maxText);
  // Lines beyond rows - 7, and never fewer than one, are dropped after wrapping.
  const size_t maxLines = static_cast<size_t>(std::max(s.rows() - 7, 1));
  if (lines_.size() > maxLines) lines_.resize(maxLines);
  const int n = static_cast<int>(buttons_.size());
  const int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
  // The inner width is the widest of icon plus text, the button row, and the title plus six, then
  // capped at cols - 4 so the frame fits.
  int inner = std::max({kIconWidth + longestLine(lines_), buttonsWidth, static_cast<int>(spec_.title.size()) + 6});
  inner = std::min(inner, s.cols() - 4);
  const int width = inner + 4;
  const int height = static_cast<int>(lines_.size()) + 5;
  top_ = std::max((s.rows() - height) / 2, 0);
  left_ = std::max((s.cols() - width) / 2, 0);
  // The box is centred with top and left not below 0, and bottom_ and right_ clamped to the
  // screen, so a box larger than the screen is cut at its edges.
  bottom_ = std::min(top_ + height - 1, s.maxRow());
  right_ = std::min(left_ + width - 1, s.maxCol());
  buttonRow_ = bottom_ - 1;
  // The button row is centred in the full width, each button kButtonWidth wide with kButtonGap
  // between.
  int col = left_ + (width - buttonsWidth) / 2;
  for (Button& b : buttons_) {
    b.col = col;
    col += kButtonWidth + kButtonGap;
  }
}

void MessageBox::draw() const {
  Screen& s = rt_.service<Console>().screen();
  Screen::Batch batch(s);
  s.drawBox(top_, left_, bottom_, right_, 1, MessageBoxLook::kBody);
  s.shadow(top_, left_, bottom_, right_, 0x08);
  s.recolour(top_, left_, top_, right_, MessageBoxLook::kTitle);
  std::string title(1, ' ');
  // The title is cut to right - left - 6 characters and given one blank on each side.
  title.append(spec_.title, 0, static_cast<size_t>(std::max(right_ - left_ - 6, 0)));
  title.push_back(' ');
  s.write(top_, left_ + 2, title, MessageBoxLook::kTitle);
  // The "X" at right - 2 on the title row is the spot that apply() treats as a close click.
  s.write(top_, right_ - 2, "X", MessageBoxLook::kTitle);
  s.write(top_ + 2, left_ + 2, iconText(spec_.icon), MessageBoxLook::kBody);
  const int textCols = right_ - left_ - 3 - kIconWidth;
  for (size_t i = 0; i < lines_.size(); ++i)
    s.write(top_ + 2 + static_cast<int>(i), left_ + 2 + kIconWidth, lines_[i].substr(0, static_cast<size_t>(textCols)),
            MessageBoxLook::kBody);
  drawButtons();
}

void MessageBox::drawButtons() const {
  Screen& s = rt_.service<Console>().screen();
  Screen::Batch batch(s);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    // The face is kButtonWidth wide with a blank at each end, so drawButton treats it as padded
    // and puts the focus pointers in place of those blanks, inside the button.
    const std::string face = " " + centred(b.caption, kButtonWidth - 2) + " ";
    drawButton(s, buttonRow_, b.col, face, static_cast<int>(i) == focus_, MessageBoxLook::kButton);
  }
}

int MessageBox::closeResult() const {
  for (const Button& b : buttons_)
    if (b.result == kResultCancel) return kResultCancel;
  return spec_.buttons == BoxButtons::Ok ? kResultOk : 0;
}

int MessageBox::buttonAt(int row, int col) const {
  if (row != buttonRow_) return -1;
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (col >= buttons_[i].col && col < buttons_[i].col + kButtonWidth) return static_cast<int>(i);
  return -1;
}

int MessageBox::letterButton(int code) const {
  // Only the first character of each caption is compared, upper-cased, and the first match wins.
  if (code < 'A' || code > 'z') return -1;
  const std::string typed = stdlib::upper(std::string(1, static_cast<char>(code)));
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (stdlib::upper(buttons_[i].caption.substr(0, 1)) == typed) return static_cast<int>(i);
  return -1;
}

int MessageBox::apply(int code, int row, int col) {
  const int n = static_cast<int>(buttons_.size());
  switch (code) {
    // The result constant is returned as it stands; run() stops at any non-zero result.
    case key::kEnter: return buttons_[static_cast<size_t>(focus_)].result;
    case key::kEsc:
    case key::kClose: return closeResult();
    case key::kLeft:
    // Adding n - 1 steps back one button while keeping the operand non-negative.
    case key::kShiftTab: focus_ = (focus_ + n - 1) % n; drawButtons(); return 0;
    case key::kRight:
    case key::kTab: focus_ = (focus_ + 1) % n; drawButtons(); return 0;
    case key::kLeftDown: {
      // A click on the title row's "X" is checked before the buttons.
      if (row == top_ && col == right_ - 2) return closeResult();
      int i = buttonAt(row, col);
      // A click or a letter chooses at once, without moving the focus or redrawing.
      return i < 0 ? 0 : buttons_[static_cast<size_t>(i)].result;
    }
    default: {
      int i = letterButton(code);
      return i < 0 ? 0 : buttons_[static_cast<size_t>(i)].result;
    }
  }
}

int MessageBox::run() {
  Console& con = rt_.service<Console>();
  Screen& s = con.screen();
  // The saved area reaches one row below and two columns right of the frame as well as the box
  // itself; the guard puts it back and resets the cursor on every exit.
  RestoreGuard guard(s, s.save(top_, left_, bottom_ + 1, right_ + 2));
  s.setCursorShape(CursorShape::kHidden);
  ++rt_.service<BoxCount>().shown;
  draw();
  for (;;) {
    KeyEvent ev = con.inkey(-1);
    if (ev.code == key::kNone) continue;
    // apply() gives 0 to keep waiting; any other result ends the box.
    if (int result = apply(ev.code, ev.row, ev.col)) return result;
  }
}

namespace {

// focus is the 0-based index of the button that starts focused.
int show(Runtime& rt, std::string_view text, std::string_view title, BoxButtons b, BoxIcon icon, int focus = 0) {
  MessageBoxSpec desc{std::string(text), std::string(title), b, icon, focus};
  return MessageBox(rt, std::move(desc)).run();
}

}  // namespace

int msgInfo(Runtime& rt, std::string_view text, std::string_view title) {
  return show(rt, text, title, BoxButtons::Ok, BoxIcon::Information);
}
int msgStop(Runtime& rt, std::string_view text, std::string_view title) {
  return show(rt, text, title, BoxButtons::Ok, BoxIcon::Stop);
}
int msgExclamation(Runtime& rt, std::string_view text, std::string_view title) {
  return show(rt, text, title, BoxButtons::Ok, BoxIcon::Exclamation);
}
int msgOkCancel(Runtime& rt, std::string_view text, std::string_view title) {
  return show(rt, text, title, BoxButtons::OkCancel, BoxIcon::Question);
}
bool msgYesNo(Runtime& rt, std::string_view text, std::string_view title) {
  // Yes is the first YesNo caption, so focus 0 starts on it; true comes only from choosing Yes.
  return show(rt, text, title, BoxButtons::YesNo, BoxIcon::Question, 0) == kResultYes;
}
bool msgNoYes(Runtime& rt, std::string_view text, std::string_view title) {
  // Focus 1 starts on No, so Enter alone gives No and false.
  return show(rt, text, title, BoxButtons::YesNo, BoxIcon::Question, 1) == kResultYes;
}
int msgYesNoCancel(Runtime& rt, std::string_view text, std::string_view title) {
  return show(rt, text, title, BoxButtons::YesNoCancel, BoxIcon::Question);
}
int msgRetryCancel(Runtime& rt, std::string_view text, std::string_view title) {
  return show(rt, text, title, BoxButtons::RetryCancel, BoxIcon::Question);
}

// The sound name is ignored: every call gives the same console beep.
void playSound(Runtime& rt, std::string_view /*name*/) { rt.service<Console>().beep(); }

}  // namespace kob::forms
