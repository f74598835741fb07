// Fuzzes the line reader and the moves by lines over an in-memory file: every
// line is read without its end, positions never pass the end of the file,
// advance always moves forward and rewind always moves back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/filesystem.h"
#include "vorlan/util/line_file.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  files::FileSystem fs;
  std::error_code ec;
  require(fs.writeAll("mem:f.txt", bytes, ec));
  files::File f = fs.open("mem:f.txt", files::kReadWrite, ec);
  require(f.isOpen());

  uint64_t pos = 0;
  util::LineFile lf(f, pos);
  size_t textBytes = 0;
  while (!lf.atEnd(ec)) {
    uint64_t before = pos;
    std::string line = lf.readLine(ec);
    require(pos > before && pos <= size);
    require(line.find_first_of("\r\n") == std::string::npos);
    require(bytes.substr(before, line.size()) == line);
    textBytes += line.size();
  }
  require(textBytes <= size);

  pos = 0;
  std::vector<uint64_t> starts{0};
  while (pos < size) {
    uint64_t before = pos;
    lf.advance(ec);
    require(pos > before && pos <= size);
    require(pos == size || (pos >= 2 && bytes.substr(pos - 2, 2) == "\r\n"));
    starts.push_back(pos);
  }
  for (uint64_t start : starts) {
    pos = start;
    uint64_t back = lf.rewind(ec);
    require(back <= start);
    require(back == 0 || bytes.substr(back - 2, 2) == "\r\n");
  }
  pos = size;
  require(lf.writeLine(bytes.substr(0, 64), ec) == std::min<size_t>(size, 64) + 2);
  require(f.size(ec) == size + std::min<size_t>(size, 64) + 2);
  return 0;
}
