// ProgramExit: thrown to end the run with an exit code, as the language's
// QUIT does (the central error handler's end of a fatal error, a failed
// archive test, the user leaving at login or at company selection). Only the
// process entry catches it and turns it into the exit code; library code
// never calls exit(). Scopes unwind on the way, so tables and locks are
// released as on any other end.
#pragma once

#include <exception>

namespace kob {

class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int code) : code_(code) {}
  int code() const noexcept { return code_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int code_;
};

}  // namespace kob
