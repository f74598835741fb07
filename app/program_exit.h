// ProgramExit: thrown to end the run with an exit code (the central error
// handler's end of a fatal error, a failed archive test). Only the process
// entry catches it and turns it into the exit code; library code never calls
// exit().
#pragma once

#include <exception>

namespace kob::app {

class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int code) : code_(code) {}
  int code() const noexcept { return code_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int code_;
};

}  // namespace kob::app
