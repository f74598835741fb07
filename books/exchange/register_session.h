// RegisterSession: the register `fel` held for exclusive use while one of
// the exchange functions runs (with `semnet` and `tabe` open), so that the
// function writes without record locks and another workstation that needs
// the register gets the table layer's open failure meanwhile. When the
// session ends the register is closed, or opened shared again when it was
// open before.
//
//   RegisterSession s(rt);
//   if (!s.open()) return;   // the table layer has told the user
//   dbf::WorkArea& fel = s.fel();
#pragma once

#include <string>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class RegisterSession {
 public:
  explicit RegisterSession(Runtime& rt);
  ~RegisterSession();
  RegisterSession(const RegisterSession&) = delete;
  RegisterSession& operator=(const RegisterSession&) = delete;

  bool open() const { return fel_ != nullptr; }
  dbf::WorkArea& fel() { return *fel_; }

 private:
  Runtime& rt_;
  dbf::WorkArea* fel_ = nullptr;
  bool wasOpen_ = false;
  int selected_ = 0;
};

// The company's identifier in file names: "IT" + the VAT number (company
// setting A002, trimmed).
std::string companySender(Runtime& rt);
// The trimmed DESCR of company setting A<key>; "" when missing.
std::string companySetting(Runtime& rt, const std::string& key);

}  // namespace kob::exchange
