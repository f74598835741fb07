// Line-oriented reading and writing of an open file.
#include "vorlan/util/line_file.h"

#include <algorithm>

namespace kob::util {

namespace {

// Bytes read per step; a longer line is assembled over several reads.
constexpr size_t kChunk = 512;

// Offset of the first CR LF in `bytes`, or npos.
size_t findCrLf(std::string_view bytes) { return bytes.find("\r\n"); }

}  // namespace

bool LineFile::atEnd(std::error_code& ec) const { return pos_ >= file_.size(ec); }

std::string LineFile::readLine(std::error_code& ec) {
  std::string line;
  char buf[kChunk];
  while (true) {
    size_t got = file_.readAt(pos_, buf, sizeof buf, ec);
    // Zero bytes means the end of the file or a read error in `ec`; the line read so far is
    // returned.
    if (got == 0) return line;
    std::string_view chunk(buf, got);
    // CR, LF or CR LF each end a line, so a lone CR also counts as a line end.
    size_t end = chunk.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      line.append(chunk);
      pos_ += got;
      continue;
    }
    line.append(chunk.substr(0, end));
    pos_ += end + 1;
    if (chunk[end] == '\r') {
      char next = 0;
      // When the CR is the last byte of the chunk, one more byte is read to see whether an LF
      // follows.
      if (end + 1 < got) next = chunk[end + 1];
      else if (file_.readAt(pos_, &next, 1, ec) == 0) next = 0;  // the end of the file (or `ec`)
      if (next == '\n') ++pos_;
    }
    return line;
  }
}

size_t LineFile::loadLines(std::vector<std::string>& out, size_t max, std::error_code& ec) {
  size_t count = 0;
  // Stops after `max` lines, at the end of the file or at the first error; a line read when an
  // error occurs is still appended and counted.
  while (count < max && !ec && !atEnd(ec)) {
    out.push_back(readLine(ec));
    ++count;
  }
  return count;
}

size_t LineFile::writeLine(std::string_view text, std::error_code& ec) {
  std::string bytes(text);
  bytes.append("\r\n");
  // pos_ moves only by the bytes written, so a short write leaves it after the partial line.
  size_t done = file_.writeAt(pos_, bytes.data(), bytes.size(), ec);
  pos_ += done;
  return done;
}

uint64_t LineFile::advance(std::error_code& ec) {
  uint64_t size = file_.size(ec);
  if (ec) return pos_;
  if (pos_ >= size) return pos_;
  std::string window(static_cast<size_t>(std::min(kAdvanceWindow, size - pos_)), '\0');
  size_t got = file_.readAt(pos_, window.data(), window.size(), ec);
  if (ec) return pos_;
  size_t at = findCrLf(std::string_view(window.data(), got));
  // Moves past the next CR LF within kAdvanceWindow bytes; when none is found, the position jumps
  // to the end of the file.
  pos_ = at == std::string_view::npos ? size : pos_ + at + 2;
  return pos_;
}

uint64_t LineFile::rewind(std::error_code& ec) {
  if (pos_ == 0) return 0;
  uint64_t start = pos_ > kRewindWindow ? pos_ - kRewindWindow : 0;
  std::string window(static_cast<size_t>(pos_ - start), '\0');
  size_t got = file_.readAt(start, window.data(), window.size(), ec);
  if (ec) return pos_;
  std::string_view before(window.data(), got);
  // Dropping the CR LF just before pos_ makes the search find the line before it: for
  // "ab\r\ncd\r\nef" at 8, the result is 4, the start of "cd".
  if (before.ends_with("\r\n")) before.remove_suffix(2);
  size_t at = before.rfind("\r\n");
  pos_ = at == std::string_view::npos ? 0 : start + at + 2;
  return pos_;
}

}  // namespace kob::util
