// Starting outside programs with an argument vector, never through a shell:
// each argument reaches the program as one word, whatever it holds. The
// program is searched on PATH; its input and output go to /dev/null, so it
// neither writes over the screen nor reads the terminal (unless it is given
// an input of its own).
#pragma once

#include <string>
#include <string_view>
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

// As runProgram, started in `workDir` (unchanged when empty) with `input`
// on its standard input through a pipe (never a file or an argument), for
// a secret the program reads there.
bool runProgramWithInput(const std::vector<std::string>& argv, std::string_view input, const std::string& workDir,
                         std::string& error);

}  // namespace kob::os
