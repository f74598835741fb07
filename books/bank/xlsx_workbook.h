// The cells of a workbook's first worksheet, read from the workbook's bytes
// in memory: the package is opened through minizip over the buffer, only
// the shared strings and the first sheet are inflated (each within a cap on
// its size), nothing is written anywhere, and the XML is parsed without
// document types, entity declarations or any outside resource. Texts come
// back in the tables' code page.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kob::bank {

struct SheetCell {
  std::string column;  // every leading letter of the reference ("AB")
  std::string value;   // number text, or the string
};

struct SheetRow {
  int number = 0;  // the row element's "r" attribute (0 when missing)
  std::vector<SheetCell> cells;
  const SheetCell* find(std::string_view column) const;
};

struct Workbook {
  bool ok = false;
  std::string problem;  // Italian, when not ok
  std::vector<std::string> shared;
  std::vector<SheetRow> rows;
  std::map<std::string, std::string> byReference;  // "B3" -> value
};

class XlsxWorkbook {
 public:
  static constexpr size_t kMaxPart = 32u * 1024u * 1024u;  // uncompressed, per part read

  static Workbook read(std::string_view bytes);
  // The column letters of a cell reference ("AB12" -> "AB").
  static std::string columnOf(std::string_view reference);
};

}  // namespace kob::bank
