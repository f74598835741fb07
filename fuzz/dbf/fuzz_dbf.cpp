// Fuzz target over the table files: the readers of the DBF header and
// records, FPT memo blocks and compound index pages (the rest of the input is
// the file), and a table with memos and tags driven through a work area
// (work_area_fuzz.h). The first byte picks which. Nothing may crash, hang or
// leak on any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/dbf/work_area_fuzz.h"
#include "platform/dbf/cdx_file.h"
#include "platform/dbf/memo_file.h"
#include "platform/dbf/table.h"

namespace {

using namespace kob;
using namespace kob::dbf;

// Opens the bytes as a table and reads every field of (up to) 64 records.
void readTable(files::FileSystem& fs, std::string_view bytes) {
  std::error_code ec;
  if (!fs.writeAll("mem:f.dbf", bytes, ec)) return;
  std::string problem;
  DbfLayout::parse(bytes, bytes.size(), problem);
  Ref<ErrorObject> err;
  TableOptions opt;
  opt.exclusive = true;
  opt.autoOpenIndex = false;
  auto t = Table::open(fs, "mem:f.dbf", opt, err);
  if (!t) return;
  uint32_t n = std::min<uint32_t>(t->recCount(), 64);
  for (uint32_t r = 1; r <= n; ++r) {
    if (!t->go(r, err)) return;
    for (size_t f = 0; f < t->layout().fields().size(); ++f) t->get(static_cast<int>(f), err);
  }
}

// Opens the bytes as a memo file and reads the memos of the first blocks.
void readMemo(files::FileSystem& fs, std::string_view bytes) {
  std::error_code ec;
  if (!fs.writeAll("mem:m.fpt", bytes, ec)) return;
  Ref<ErrorObject> err;
  auto m = MemoFile::open(fs, "mem:m.fpt", true, err);
  if (!m) return;
  std::string out;
  for (uint32_t b = 0; b < 32; ++b) m->read(b, out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  files::FileSystem fs;
  switch (data[0] % 4) {
    case 0: readTable(fs, rest); break;
    case 1: readMemo(fs, rest); break;
    case 2: cdxFuzzOpen(data + 1, size - 1); break;
    default: kob::fuzz::driveWorkArea(data + 1, size - 1); break;
  }
  return 0;
}
