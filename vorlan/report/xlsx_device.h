// XlsxDevice (device "xlsx"): the report as an XLSX workbook, one cell per
// printed value. The values of one report row fill consecutive columns from
// column A, whatever their layout column; report row y goes to worksheet
// row y + 1 (the first worksheet row stays empty). Cells: texts formatted
// with their picture, trimmed, in UTF-8; logicals as boolean cells; dates as
// date cells "DD/MM/YYYY" (an empty date is a blank cell); numbers as number
// cells with the number format of their picture (numberFormatOf); any other
// value the text "### N/D ###". Attribute letters b, i, u make the cell bold,
// italic, underlined. Metrics are lines and columns on an endless page.
//
// A layout item with a formula becomes a formula cell: the layout's own
// formula text with its row references filled in (row_formula.h) and the
// item's value as the cached result (numbers with their picture's format,
// texts as text results). Only that text is ever a formula: a value, of any
// content, is always written as a value. An invalid formula writes the
// value alone.
//
// A kept-open chain writes one workbook with a worksheet per report:
// "Foglio1", then "Foglio2", ...; a report's cells go to its worksheet when
// it ends (xlsx_cells.h), the file is written when the chain ends (a report
// without the flag, or the closing call), then opened with the desktop's
// program. A file that cannot be written makes destroy() fail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lang/runtime.h"
#include "vorlan/report/escape_device.h"
#include "vorlan/report/xlsx_cells.h"
#include "vorlan/report/xlsx_workbook.h"

namespace kob::report {

class XlsxDevice : public EscapeDevice {
 public:
  explicit XlsxDevice(Runtime& rt) : EscapeDevice(std::string(), DeviceType::Xlsx), rt_(rt) {}
  std::string_view className() const override { return "VRL_XLSXPRN"; }

  bool prepare(Report& report, bool keepOpen) override;
  void textOutAt(double, double, std::string_view) override {}
  void textAttr(double, double, std::string_view, const TextStyle&) override {}
  void separator(double, double, std::string_view, std::string_view) override {}
  void endPage() override {}
  bool writesCells() const override { return true; }
  bool wantsPrinted(ValueType type) const override { return type == ValueType::Text; }
  void cellWrite(double y, const CellValue& cell) override;
  void cellFormula(double y, const CellValue& cell, std::string_view formula) override;
  bool destroy(Report& report, bool keepOpen) override;

  // The A1 address of the cell at these offsets from the last one written.
  std::string cellAddr(int rowOffset, int colOffset) const;

 private:
  // Moves to the cell of report row y: the next column of the same row, or
  // column A of a new one.
  void nextCell(double y);
  void writeValue(const CellValue& cell);
  // The format of a cell of that kind ('N' a number, 'D' a date, else any
  // other), picture and attributes: the last few asked are kept at hand.
  lxw_format* formatOf(char kind, std::string_view picture, std::string_view attributes);
  // A text cell's text: the value as printed, trimmed, in UTF-8 (valid
  // until the next call).
  std::string_view cellText(const CellValue& cell);

  struct KnownFormat {
    char kind;
    std::string picture, attributes;
    lxw_format* format;
  };

  Runtime& rt_;
  std::shared_ptr<XlsxWorkbook> book_;
  lxw_worksheet* sheet_ = nullptr;
  XlsxCells cells_;
  std::vector<KnownFormat> known_;
  std::string utf8_;
  int nRow_ = -1;
  int nCol_ = 0;
};

// The spreadsheet number format of a picture: "#,##0" when it has ",", else
// "0"; ".000..." with as many zeros as the picture has characters after its
// first "."; then ";-" and the same again; ";;" added when it has "Z". An
// empty picture: "".
std::string numberFormatOf(std::string_view picture);
// The column letters of a column index from 0 ("A", ..., "Z", "AA", ...).
std::string columnLetters(int index);

}  // namespace kob::report
