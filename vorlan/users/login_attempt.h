// LoginAttempt: what the running login form has accepted (a Runtime
// service). ISAUSER records the name, password and user code it accepted,
// so that the same typed pair validated again (the field's own check, then
// the whole form's on F10) is accepted again without a second look-up, and
// the caller of the form learns the code.
#pragma once

#include <optional>
#include <string>

namespace kob::users {

struct AcceptedLogin {
  std::string name;      // upper case, trimmed
  std::string password;  // as typed, upper case, padded to 8
  std::string code;
};

class LoginAttempt {
 public:
  void clear() { accepted_.reset(); }
  void accept(AcceptedLogin a) { accepted_ = std::move(a); }
  const std::optional<AcceptedLogin>& accepted() const { return accepted_; }
  // The accepted code when `name` and `password` are the accepted pair.
  std::optional<std::string> sameAs(const std::string& name, const std::string& password) const {
    if (accepted_ && accepted_->name == name && accepted_->password == password) return accepted_->code;
    return std::nullopt;
  }

 private:
  std::optional<AcceptedLogin> accepted_;
};

}  // namespace kob::users
