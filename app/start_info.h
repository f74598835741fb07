// StartInfo: what the process entry hands to the start-up: the executable's
// path, the embedded resource file and how far start-up may change the
// process (working folder, error output, terminal).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kob::app {

struct StartInfo {
  std::string exePath;          // full path of the running executable
  std::string_view resources;   // the embedded resource file (may be empty)
  // The embedded lookup table of a name ("TAB_MP"), empty when unknown.
  std::function<std::string_view(std::string_view)> lookups;
  bool changeWorkingFolder = false;  // make the executable's folder the working folder
  bool redirectErrorOutput = false;  // send standard error to <log folder>_err.log
  bool useTerminal = false;          // show the console on the terminal when there is one
};

}  // namespace kob::app
