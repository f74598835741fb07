// The logged-in user of this run (a Runtime service): the user code, empty
// until the first login, and the help flag. Each change is mirrored into the
// application object's members cUser and lHelp when that object exists; the
// help flag also switches the forms' tooltips (FormHelp).
// The operating-system account name is read once and may be replaced (tests).
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

class UserState {
 public:
  UserState();
  const std::string& code() const { return code_; }
  bool help() const { return help_; }
  void setCode(Runtime& rt, const std::string& code);
  void setHelp(Runtime& rt, bool on);

  // The account name as the system gives it.
  const std::string& account() const { return account_; }
  void setAccount(std::string name) { account_ = std::move(name); }

  // Set when the user chose to leave the program at login; the caller ends the run.
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }
  // A new login begins: the request of an earlier one no longer holds.
  void clearQuit() { quit_ = false; }

  // Whether the last accepted check was the service code of the day (a
  // maintenance entry: the supervisor's own first password is not asked).
  bool serviceLogin() const { return serviceLogin_; }
  void setServiceLogin(bool on) { serviceLogin_ = on; }

 private:
  std::string code_;
  bool help_ = true;
  std::string account_;
  bool quit_ = false;
  bool serviceLogin_ = false;
};

}  // namespace kob::users
