// Starting outside programs with an argument vector, never through a shell:
// each argument reaches the program as one word, whatever it holds. The
// program is searched on PATH; its input and output go to /dev/null, so it
// neither writes over the screen nor reads the terminal.
#pragma once

#include <string>
#include <vector>

namespace kob::os {

// Runs argv[0] with the arguments and waits for it. True when it started
// and ended with status 0; otherwise false with the reason in Italian.
bool runProgram(const std::vector<std::string>& argv, std::string& error);
// The same, with the program's standard output collected into `output`.
bool runProgramOutput(const std::vector<std::string>& argv, std::string& output, std::string& error);
// Starts argv[0] with the arguments and does not wait for it (a browser, a
// viewer that stays open); it is reaped when it ends. True when it started.
bool startProgram(const std::vector<std::string>& argv, std::string& error);

}  // namespace kob::os
