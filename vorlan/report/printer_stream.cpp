// PrinterStream: print-head moves, encoding and the file or job behind.
#include "vorlan/report/printer_stream.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/os/printers.h"

namespace kob::report {

namespace {

// Once a file's buffer reaches this many bytes it is written; a print job keeps all its bytes
// until close().
constexpr size_t kBlock = 64 * 1024;

}  // namespace

PrinterStream::~PrinterStream() = default;

bool PrinterStream::openFile(files::FileSystem& fs, const std::string& path, bool utf8, Kind kind) {
  std::error_code ec;
  // An existing file is truncated, and the counters and the write offset start again at 0.
  file_ = fs.open(path, files::kWrite | files::kCreate | files::kTruncate, ec);
  if (ec || !file_.isOpen()) {
    error_ = "Impossibile creare il file " + path + ": " + (ec ? ec.message() : std::string("errore sconosciuto"));
    return false;
  }
  written_ = 0;
  path_ = path;
  utf8_ = utf8;
  kind_ = kind;
  open_ = true;
  row_ = col_ = physical_ = 0;
  return true;
}

void PrinterStream::openPrintJob(const std::string& destination, const std::string& title) {
  job_ = destination;
  title_ = title;
  kind_ = Kind::Printer;
  // Bytes for a raw printer job are never converted to UTF-8.
  utf8_ = false;
  open_ = true;
  row_ = col_ = physical_ = 0;
}

void PrinterStream::put(std::string_view bytes) {
  // Nothing is gathered after close() or for an empty write.
  if (!open_ || bytes.empty()) return;
  buffer_.append(bytes);
  if (job_.empty() && buffer_.size() >= kBlock) flushBuffer();
}

void PrinterStream::flushBuffer() {
  if (buffer_.empty()) return;
  // Each block is written at the offset after the bytes already written. After the first failure,
  // later blocks are dropped so that error() keeps the first cause; a short write without an error
  // code is taken as a full disk.
  if (!failed_) {
    std::error_code ec;
    const size_t done = file_.writeAt(written_, buffer_.data(), buffer_.size(), ec);
    written_ += done;
    if (ec || done != buffer_.size()) {
      failed_ = true;
      error_ = "Errore di scrittura nel file " + path_ + ": " +
               (ec ? ec.message() : std::string("spazio esaurito"));
    }
  }
  buffer_.clear();
}

// Ends only the physical line; the caller moves the row.
void PrinterStream::newLine() {
  put("\r\n");
  physical_ = 0;
}

// Example: at row 0, moveTo(2, 4) writes two CR LF and four blanks. Going back to column 5 on row
// 2 after ten characters writes a CR and five blanks on a printer; a text file instead gets a new
// line whose row still counts as 2.
void PrinterStream::moveTo(int row, int col) {
  if (row < row_ && kind_ == Kind::Printer) {
    formFeed();
  } else if (row < row_ || (row == row_ && col < physical_)) {
    if (kind_ == Kind::Printer) {
      put("\r");
      physical_ = 0;
    } else {
      newLine();
    }
    // Keeps row_ from dropping here, so the loop below writes no line ends for an upward move in a
    // text file; row_ then takes the smaller number.
    row_ = std::max(row, row_);
  }
  while (row_ < row) {
    newLine();
    ++row_;
  }
  row_ = row;
  if (col > physical_) put(std::string(static_cast<size_t>(col - physical_), ' '));
  physical_ = std::max(physical_, col);
  col_ = col;
}

void PrinterStream::write(std::string_view cp1252) {
  put(utf8_ ? cp1252::toUtf8(cp1252) : std::string(cp1252));
  // Counted in the Windows-1252 bytes given, one per character, not in the UTF-8 bytes written.
  physical_ += static_cast<int>(cp1252.size());
  col_ += static_cast<int>(cp1252.size());
}

void PrinterStream::writeControl(std::string_view bytes) { put(bytes); }

void PrinterStream::formFeed() {
  put("\f");
  row_ = col_ = physical_ = 0;
}

bool PrinterStream::close() {
  // Closing a second time returns the earlier outcome.
  if (!open_) return !failed_;
  // A text file's unfinished last line gets its CR LF; a printer's does not.
  if (kind_ == Kind::TextFile && physical_ > 0) newLine();
  open_ = false;
  if (!job_.empty()) {
    std::string why;
    // The job is sent in one piece, and why receives the system's reason on failure.
    if (!os::printRaw(job_, title_, buffer_, why)) {
      failed_ = true;
      error_ = why;
    }
    buffer_.clear();
    return !failed_;
  }
  flushBuffer();
  std::error_code ec;
  // A close error is recorded only when nothing failed before, so the first message is kept.
  if (!file_.close(ec) && !failed_) {
    failed_ = true;
    error_ = "Errore di chiusura del file " + path_ + ": " + ec.message();
  }
  return !failed_;
}

}  // namespace kob::report
