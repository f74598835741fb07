// The login form over the form reader.
#include "vorlan/users/login_form.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/runtime.h"

namespace kob::users {
namespace {

// A boxed two-field login form on the FormReader. Name and password editors are bound to the name_
// and password_ Values with the "@!" picture, and the password is masked. run() draws the box and
// then read() drives the editors. applyKey catches F10: it commits the focused field, then beeps
// on a blank name or sets confirmed_ and ends the read. Every other key goes to the base reader,
// and only a confirmed read returns the two texts.
constexpr int kTop = 9, kLeft = 44, kBottom = 14, kRight = 83;
constexpr uint8_t kBoxColour = 0x1F;
constexpr uint8_t kFieldColour = 0x70;
constexpr uint8_t kFocusColour = 0x3F;

// Truncates or blank-pads to exactly n, so the default name fills the 20-wide field.
std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// A non-text value counts as blank, as does a text of only spaces.
bool blank(const Value& v) { return !v.isText() || v.textCopy().find_first_not_of(' ') == std::string::npos; }

}  // namespace

LoginForm::LoginForm(Runtime& rt, const std::string& defaultName)
    : FormReader(rt), name_(Value::text(padded(defaultName.substr(0, 20), 20))),
      password_(Value::text(std::string(8, ' '))) {
  auto name = makeRef<widgets::FieldEditor>(rt, kTop + 2, kLeft + 13, widgets::ValueAccessor::ofVariable(name_), "@!");
  auto pwd = makeRef<widgets::FieldEditor>(rt, kTop + 3, kLeft + 13, widgets::ValueAccessor::ofVariable(password_), "@!");
  pwd->setPassword(true);
  for (auto* f : {name.get(), pwd.get()}) f->setColors(kFieldColour, kFocusColour);
  add(name);
  add(pwd);
}

void LoginForm::draw() {
  Screen& s = console().screen();
  s.clearRect(kTop, kLeft, kBottom, kRight, kBoxColour);
  s.drawBox(kTop, kLeft, kBottom, kRight, 2, kBoxColour);
  s.write(kTop + 2, kLeft + 2, "Username:", kBoxColour);
  s.write(kTop + 3, kLeft + 2, "Password:", kBoxColour);
  s.write(kBottom - 1, kLeft + 2, "F10 = Conferma   Esc = Esci", kBoxColour);
  display();
}

void LoginForm::applyKey(widgets::FieldEditor& f, const KeyEvent& ev) {
  if (!ev.isMouse() && ev.code == key::kF10) {
    // Assigning first makes the name check see what is typed in the focused field, not the last
    // committed value.
    f.assign();
    if (blank(name_)) {
      console().beep();
      return;
    }
    confirmed_ = true;
    f.setExitState(widgets::ExitState::Write);
    return;
  }
  FormReader::applyKey(f, ev);
}

std::optional<Credentials> LoginForm::run() {
  draw();
  // Cleared before reading, so leaving with Esc gives nullopt whatever an earlier run set.
  confirmed_ = false;
  read();
  if (!confirmed_) return std::nullopt;
  return Credentials{name_.textCopy(), password_.textCopy()};
}

std::optional<Credentials> LoginForm::prompt(Runtime& rt, const std::string& defaultName) {
  LoginForm form(rt, defaultName);
  return form.run();
}

}  // namespace kob::users
