// MAIN, the program's entry function: creates the shared variables CODAZ,
// CODAN and MAGA and the application object, makes the "/U:" user current,
// fixes the colours, company ("/A:", default "001") and year ("/E:", default
// this year, never before "2002"), creates the year folder, cleans the
// temporary files, writes the municipalities table of the common folder when
// it is missing, and runs, in order, the logo, the update test, the company
// selection with login (or, with "/R:", the direct opening of one company
// folder) and the main menu. Those later steps are called by name and
// skipped while not registered.
// Returns the exit code: the main loop's error level after "Esci" (0 unless
// something set it); a failed archive version test under "/R:" ends the run
// with kob::ProgramExit(10).
#pragma once

#include "app/start_info.h"
#include "platform/lang/runtime.h"

namespace kob::app {

class MainProgram {
 public:
  static int run(Runtime& rt, const StartInfo& start);
};

}  // namespace kob::app
