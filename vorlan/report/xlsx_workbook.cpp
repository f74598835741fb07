// XlsxWorkbook: the libxlsxwriter workbook, its sheets and formats.
#include "vorlan/report/xlsx_workbook.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include "vorlan/report/xlsx_zip_level.h"

namespace kob::report {

namespace {

constexpr uint8_t kPaperA4 = 9;
constexpr double kMarginInches = 0.5;

// The memory file system, and the room it must have free to take a
// workbook's temporary files: the library does not check their writes, so a
// file system that fills up would cut the workbook short unnoticed.
constexpr const char* kMemoryDir = "/dev/shm";
constexpr unsigned long long kMemoryRoom = 512ull << 20;

// The folder of the workbook's temporary files: the memory file system when
// it can take them, else null (the library's own folder). Each worksheet's
// rows are written to a temporary file, copied into another at the end and
// read back into the zip: in memory that costs no disk writes.
const char* temporaryDir() {
  struct statvfs fs {};
  if (::access(kMemoryDir, W_OK | X_OK) != 0 || ::statvfs(kMemoryDir, &fs) != 0) return nullptr;
  const unsigned long long room = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return room >= kMemoryRoom ? kMemoryDir : nullptr;
}

}  // namespace

XlsxWorkbook::XlsxWorkbook(const std::string& path) {
  // Rows written as they come, not held until the end: far less memory and
  // no table of shared texts to look each text up in.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The field is not const; the library only reads the folder from it.
  options.tmpdir = const_cast<char*>(temporaryDir());
  wb_ = workbook_new_opt(path.c_str(), &options);
}

XlsxWorkbook::~XlsxWorkbook() {
  if (wb_) lxw_workbook_free(wb_);
}

lxw_worksheet* XlsxWorkbook::addSheet(const std::string& name) {
  if (!wb_) return nullptr;
  lxw_worksheet* ws = workbook_add_worksheet(wb_, name.c_str());
  if (!ws) return nullptr;
  worksheet_set_paper(ws, kPaperA4);
  worksheet_set_landscape(ws);
  worksheet_set_margins(ws, kMarginInches, kMarginInches, kMarginInches, kMarginInches);
  return ws;
}

lxw_format* XlsxWorkbook::format(std::string_view attributes, const std::string& numberFormat) {
  const bool bold = attributes.find('b') != std::string_view::npos;
  const bool italic = attributes.find('i') != std::string_view::npos;
  const bool underline = attributes.find('u') != std::string_view::npos;
  if (!wb_ || (!bold && !italic && !underline && numberFormat.empty())) return nullptr;
  std::string key = std::string(bold ? "b" : "") + (italic ? "i" : "") + (underline ? "u" : "") + "|" + numberFormat;
  auto found = formats_.find(key);
  if (found != formats_.end()) return found->second;
  lxw_format* f = workbook_add_format(wb_);
  if (bold) format_set_bold(f);
  if (italic) format_set_italic(f);
  if (underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
  if (!numberFormat.empty()) format_set_num_format(f, numberFormat.c_str());
  formats_.emplace(std::move(key), f);
  return f;
}

bool XlsxWorkbook::close(std::string& error) {
  if (!wb_) {
    error = "Foglio di lavoro non disponibile";
    return false;
  }
  const FastZipScope fast;  // its parts packed at the fast level
  const lxw_error rc = workbook_close(wb_);  // frees the workbook in every case
  wb_ = nullptr;
  formats_.clear();
  if (rc != LXW_NO_ERROR) {
    error = std::string("Impossibile scrivere il foglio di lavoro: ") + lxw_strerror(rc);
    return false;
  }
  return true;
}

}  // namespace kob::report
