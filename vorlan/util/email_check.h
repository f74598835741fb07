// The e-mail address check: the general RFC 5322 address pattern (local part
// of dot-separated atoms or a quoted string, "@", a domain of dot-separated
// labels or an address literal in square brackets), compiled once with PCRE2
// and searched anywhere in a text, without regard to case.
#pragma once

#include <memory>
#include <string_view>

namespace kob::util {

class EmailCheck {
 public:
  EmailCheck();
  ~EmailCheck();
  EmailCheck(const EmailCheck&) = delete;
  EmailCheck& operator=(const EmailCheck&) = delete;

  // True when `text` contains an e-mail address anywhere.
  bool containsAddress(std::string_view text) const;

  // The program's check: a text that is empty or all blanks gives
  // `emptyAllowed`; any other is stripped of surrounding blanks and searched.
  bool isEmail(std::string_view text, bool emptyAllowed = true) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace kob::util
