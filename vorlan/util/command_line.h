// The program's command-line arguments and the reading of "/X:" switches.
// Kept per Runtime (rt.service<CommandLine>()); the entry point hands the
// arguments over once at start with setArguments. The environment variable
// KOB_DATA is read as the data root when no "/D:" switch names one.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kob::util {

class CommandLine {
 public:
  // The arguments after the program name, as the entry point received them.
  void setArguments(std::vector<std::string> args) { args_ = std::move(args); }
  // argv as main() receives it: argv[0], the program name, is left out.
  void setArguments(int argc, const char* const* argv);
  const std::vector<std::string>& arguments() const { return args_; }

  // The rest of the last argument that begins with `prefix` (compared without
  // regard to case); "" when none does.
  std::string switchValue(std::string_view prefix) const;

  // The data root named for this run: the "/D:" switch, else the environment
  // variable KOB_DATA; "" when neither names one. A named root is the one the
  // run works on: the root remembered in the per-user start file is the
  // default only when none is named.
  std::string namedDataRoot() const;

 private:
  std::vector<std::string> args_;
};

}  // namespace kob::util
