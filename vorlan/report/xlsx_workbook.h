// XlsxWorkbook: the workbook of an XLSX report chain over libxlsxwriter: the
// workbook handle, the number of the next worksheet (from 1), and the cell
// formats, made once per kind (attribute letters and number format) and
// reused. The workbook keeps no worksheet in memory: each worksheet's rows
// go to a temporary file one by one, in row order, texts written in their
// cells (xlsx_cells.h gathers them in that order); the temporary files are
// on the memory file system when it has room. close() writes the file, its
// zip packed at the fast level (xlsx_zip_level.h); a workbook never closed
// is released without writing.
#pragma once

#include <xlsxwriter.h>

#include <map>
#include <string>

namespace kob::report {

class XlsxWorkbook {
 public:
  explicit XlsxWorkbook(const std::string& path);
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  bool ok() const { return wb_ != nullptr; }
  // A worksheet of that name set to A4 landscape, margins of half an inch;
  // null when it cannot be added.
  lxw_worksheet* addSheet(const std::string& name);
  // The format of bold ("b"), italic ("i"), underline ("u") and a number
  // format ("" none); null when nothing is asked.
  lxw_format* format(std::string_view attributes, const std::string& numberFormat);
  // Writes the file; false with the reason in Italian.
  bool close(std::string& error);

  int nextSheet = 1;

 private:
  lxw_workbook* wb_ = nullptr;
  std::map<std::string, lxw_format*> formats_;
};

}  // namespace kob::report
