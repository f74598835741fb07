// Line-oriented reading and writing of an open file at a position the caller
// keeps (the position of a file handle), and moving that position by whole
// lines forward and backward, as the file viewer scrolls.
//
// Reading recognises every usual line end (CR LF, LF, CR); writing ends lines
// with CR LF; moving by lines recognises only CR LF. On a read or write error
// `ec` is set and the position stays after what was done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/filesystem.h"

namespace kob::util {

class LineFile {
 public:
  // How far advance() looks ahead and rewind() looks back for CR LF.
  static constexpr uint64_t kAdvanceWindow = 1024;
  static constexpr uint64_t kRewindWindow = 2048;

  LineFile(files::File& file, uint64_t& position) : file_(file), pos_(position) {}

  // The next line without its end; "" at the end of the file (as for an
  // empty line: test the end with atEnd()).
  std::string readLine(std::error_code& ec);
  // Reads lines into `out` until `max` lines or the end of the file; returns
  // how many were read.
  size_t loadLines(std::vector<std::string>& out, size_t max, std::error_code& ec);
  // Writes `text` and CR LF; returns the bytes written.
  size_t writeLine(std::string_view text, std::error_code& ec);
  // To the byte after the first CR LF within kAdvanceWindow bytes ahead, or to
  // the end of the file when there is none. Returns the new position.
  uint64_t advance(std::error_code& ec);
  // To the start of the previous line: within the kRewindWindow bytes before
  // the position, a CR LF at their very end is dropped and the position goes
  // after the last CR LF left, or to 0 when there is none. Returns it.
  uint64_t rewind(std::error_code& ec);

  bool atEnd(std::error_code& ec) const;
  uint64_t position() const { return pos_; }

 private:
  files::File& file_;
  uint64_t& pos_;
};

}  // namespace kob::util
