// StartFile: the per-user start file, the program's folder + program + user
// name + ".ini" (e.g. "kobmario.ini"). Plain text in the program's code page,
// lines ended by CR LF:
//   1      data root, normalised
//   2      company code, 3 digits
//   3      year, 4 digits
//   4...   earlier data roots, one a line, lower case and normalised, no
//          two equal ignoring case
// Reading stops at the first empty line. A code or year line that is not a
// valid company code or a year from 2002 to 9999 is taken as absent, so a
// damaged file cannot switch the program to a company or year that cannot
// exist.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::common {

struct StartState {
  std::string root;                  // "" when absent
  std::string code;                  // "" when absent or not valid
  std::string year;                  // "" when absent or not valid
  std::vector<std::string> history;  // lines 4 onward, as read
};

class StartFile {
 public:
  static constexpr int kFirstYear = 2002;

  static StartState parse(std::string_view text);
  // Lines 1-3 from root, code and year, then the history from its second
  // entry on: `history` is expected as mergeHistory() gives it, the root first.
  static std::string format(const StartState& state);

  // `current` put at the head of `history`, every later entry equal to an
  // earlier one (normalised, case ignored) removed, entries after the first
  // lower case and normalised.
  static std::vector<std::string> mergeHistory(std::string_view current, const std::vector<std::string>& history);

  // folder + program + user + ".ini"; the user name is trimmed and made a
  // safe part of a base name (safeUserPart).
  static std::string path(std::string_view programFolder, std::string_view program, std::string_view user);
  // The user name, trimmed, with every character other than an ASCII letter,
  // digit, blank, "-" or "_" turned into "_": no folder separator, no "..".
  static std::string safeUserPart(std::string_view user);

  // A 4-digit year from 2002 on ("" otherwise).
  static std::string validYear(std::string_view year);
};

}  // namespace kob::common
