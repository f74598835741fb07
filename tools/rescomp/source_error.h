// SourceError: a fault in a resource source, located by file and line. The
// compiler reports it as "file:line: message" and stops; nothing is written.
#pragma once

#include <stdexcept>
#include <string>

namespace kob::rescomp {

class SourceError : public std::runtime_error {
 public:
  SourceError(std::string file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
        file_(std::move(file)),
        line_(line) {}

  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 1-based; 0 when the fault is the whole file

 private:
  std::string file_;
  int line_;
};

}  // namespace kob::rescomp
