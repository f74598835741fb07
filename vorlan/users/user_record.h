// The user record of the code table `tabe` (kind "$", code of 3 digits):
// DESCR 1-20 name, 21-22 rights word (little-endian, right n is bit 16-n),
// 23-30 sealed password (8 blanks: none); FILLER 1 status ("*" logged in,
// blank out, "N" disabled), 2-17 last login date and time, 18-33 last
// logout date and time, 34 help flag ("N" hides the help lines).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kob::users {

struct UserRecord {
  std::string name;                  // upper case, at most 20 characters
  uint16_t rights = 0;
  std::string seal = std::string(8, ' ');
  std::string filler = std::string(35, ' ');

  // Reads the two fields (shorter texts count as padded with blanks).
  static UserRecord parse(std::string_view descr, std::string_view filler);
  std::string descr() const;         // 30 characters
  std::string trimmedName() const;

  bool hasPassword() const { return seal != std::string(8, ' '); }
  char status() const { return filler[0]; }
  bool disabled() const { return status() == 'N'; }
  bool loggedIn() const { return status() == '*'; }
  bool helpShown() const { return filler[33] != 'N'; }
  // Right n (1..16) set in the rights word.
  bool holds(int right) const;
  void setRight(int right, bool on);
};

}  // namespace kob::users
