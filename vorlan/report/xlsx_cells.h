// XlsxCells: the cells of one worksheet as a report prints them, kept until
// the worksheet is written. The workbook is written row by row (each row goes
// to the file when a later one starts, and a row already gone cannot take
// more cells), while a report may come back to an earlier row (a section
// placed at absolute rows after the details). So the cells are gathered in
// the order they come, then written ordered by row, the cells of one row in
// the order they came: a cell written twice keeps its last value, as when
// every cell stays in memory. Texts (UTF-8) and formulas live side by side
// in one buffer.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "vorlan/report/xlsx_workbook.h"  // the library's cells and formats

namespace kob::report {

class XlsxCells {
 public:
  void text(uint32_t row, uint16_t col, std::string_view utf8, lxw_format* format);
  void number(uint32_t row, uint16_t col, double value, lxw_format* format);
  void boolean(uint32_t row, uint16_t col, bool value, lxw_format* format);
  void blank(uint32_t row, uint16_t col, lxw_format* format);
  void date(uint32_t row, uint16_t col, const Date& value, lxw_format* format);
  // A formula cell with its result stored beside it: a number, a text, or none.
  void formulaNumber(uint32_t row, uint16_t col, std::string_view formula, double result, lxw_format* format);
  void formulaText(uint32_t row, uint16_t col, std::string_view formula, std::string_view result, lxw_format* format);
  void formula(uint32_t row, uint16_t col, std::string_view formula, lxw_format* format);

  size_t size() const { return cells_.size(); }
  // Writes every cell to `sheet`, row after row, and forgets them.
  void writeTo(lxw_worksheet* sheet);

 private:
  enum class Kind : uint8_t { Text, Number, Boolean, Blank, Date, FormulaNumber, FormulaText, Formula };
  // A text of the buffer.
  struct Span {
    uint32_t offset = 0, length = 0;
  };
  struct Cell {
    uint32_t row;
    uint16_t col;
    Kind kind;
    lxw_format* format;
    double number;  // the number, the boolean (0/1), the date's DTOS as a number
    Span text;      // the text or the formula's text result
    Span formula;
  };

  Cell& add(uint32_t row, uint16_t col, Kind kind, lxw_format* format);
  Span keep(std::string_view s);
  // The text of a span, ended by a zero for the library.
  const char* at(Span s) const { return texts_.data() + s.offset; }
  void write(lxw_worksheet* sheet, const Cell& c) const;

  std::deque<Cell> cells_;  // grows without moving what it holds
  std::string texts_;
  bool ordered_ = true;  // no cell so far went to a row above the one before it
};

}  // namespace kob::report
