// TerminalEnd: the end of the run asked by a signal (SIGTERM, SIGHUP) or by a
// terminal whose input is gone. The terminal back end throws it from its next
// wait for input; it unwinds to the process entry, which ends the run as
// after "Esci". Callers that guard a step let it pass through.
#pragma once

#include <stdexcept>

namespace kob {

// The end of the run asked by a signal (its number) or by a terminal that closed (SIGHUP).
class TerminalEnd : public std::runtime_error {
 public:
  explicit TerminalEnd(int signal) : std::runtime_error("fine richiesta dal sistema"), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

}  // namespace kob
