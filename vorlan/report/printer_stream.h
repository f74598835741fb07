// PrinterStream: the character output of the escape-code printer, the text
// file and the HTML page. It keeps a printer row and column as the print head
// would: moving down writes line ends (CR LF), moving right writes blanks,
// moving left on the same line starts it again (a carriage return on a
// printer, a new line in a text file), moving up on a printer ejects the page
// first. resetCounters() sets the row and column to 0 without moving the head.
//
// The bytes go to a file (created or appended) or are gathered for a raw
// print job handed to the printing system at close(). In UTF-8 mode the
// Windows-1252 texts are converted as they are written; columns count
// characters. Failures are kept: close() yields false when anything could not
// be written, and error() says why in Italian. Writes are gathered and made
// in blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/filesystem.h"

namespace kob::report {

class PrinterStream {
 public:
  enum class Kind { TextFile, Printer };

  PrinterStream() = default;
  ~PrinterStream();
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  // Opens a file of the program's file system (disk or "mem:"); false (with
  // error()) when it cannot be created.
  bool openFile(files::FileSystem& fs, const std::string& path, bool utf8, Kind kind);
  // Gathers the bytes for a raw job on a printing-system destination.
  void openPrintJob(const std::string& destination, const std::string& title);
  bool isOpen() const { return open_; }

  void moveTo(int row, int col);
  void write(std::string_view cp1252);
  // Raw bytes (escape sequences), not counted as columns.
  void writeControl(std::string_view bytes);
  void formFeed();
  void resetCounters() { row_ = col_ = 0; }
  int row() const { return row_; }
  int col() const { return col_; }

  // Ends the last line of a text file, closes the file or sends the job.
  bool close();
  const std::string& error() const { return error_; }

 private:
  void put(std::string_view bytes);
  void newLine();
  void flushBuffer();

  bool open_ = false;
  bool utf8_ = false;
  Kind kind_ = Kind::TextFile;
  files::File file_;
  uint64_t written_ = 0;
  std::string path_;
  std::string job_;  // printer: the destination; empty for a file
  std::string title_;
  std::string buffer_;
  int row_ = 0;
  int col_ = 0;       // logical column (what the counters say)
  int physical_ = 0;  // characters on the line under the head
  bool failed_ = false;
  std::string error_;
};

}  // namespace kob::report
