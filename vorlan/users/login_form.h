// The login form: "Username:" (20 characters, upper case, not empty, the
// system account by default) and "Password:" (8 characters, upper case,
// masked) in a box; F10 confirms, Esc leaves. The form only collects the
// two texts: the caller checks them and shows the form again when refused.
#pragma once

#include <optional>
#include <string>

#include "platform/widgets/form_reader.h"
#include "vorlan/users/user_login.h"

namespace kob::users {

class LoginForm : public widgets::FormReader {
 public:
  LoginForm(Runtime& rt, const std::string& defaultName);
  // Runs the form; nullopt when left with Esc.
  std::optional<Credentials> run();
  // The form as a login prompt for getUser().
  static std::optional<Credentials> prompt(Runtime& rt, const std::string& defaultName);

  void applyKey(widgets::FieldEditor& f, const KeyEvent& ev) override;

 private:
  void draw();
  Value name_;
  Value password_;
  bool confirmed_ = false;
};

}  // namespace kob::users
