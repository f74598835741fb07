// Program: the whole run of the program from the process entry: a fresh
// Runtime with every function of the program registered, the command-line
// arguments, the central error handler, MAIN; the exit code comes back.
// ProgramExit thrown anywhere ends the run with its code; a run without a
// terminal that would wait for a key ends with code 2 instead of hanging; a
// run ended by SIGTERM or SIGHUP (the terminal closed) ends with 128 + the
// signal's number. However the run ends, the user it logged in is logged out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/start_info.h"
#include "platform/lang/runtime.h"

namespace kob::app {

class Program {
 public:
  // Registers the functions of every part of the program built so far.
  static void registerAll(Runtime& rt);
  // Makes the form and lookup-table readers take their records from the
  // embedded resources.
  static void installResourceLoaders(Runtime& rt, const StartInfo& start);

  // Runs `body` (MAIN when empty) on a prepared runtime and returns the exit
  // code. `prepare` runs after the registration and before the body (tests
  // add their own functions there).
  static int run(const StartInfo& start, const std::vector<std::string>& args,
                 const std::function<int(Runtime&)>& body = {},
                 const std::function<void(Runtime&)>& prepare = {});
};

}  // namespace kob::app
