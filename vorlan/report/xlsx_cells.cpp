// XlsxCells: a worksheet's cells gathered, then written row by row.
#include "vorlan/report/xlsx_cells.h"

#include <algorithm>

namespace kob::report {

XlsxCells::Cell& XlsxCells::add(uint32_t row, uint16_t col, Kind kind, lxw_format* format) {
  // Order is lost only when a row lower than the last added arrives; cells on the same or a later
  // row keep it. The returned reference is valid only until the next add, so callers fill it at
  // once.
  if (!cells_.empty() && row < cells_.back().row) ordered_ = false;
  return cells_.emplace_back(Cell{row, col, kind, format, 0, {}, {}});
}

XlsxCells::Span XlsxCells::keep(std::string_view s) {
  // Texts are kept as offset and length into one buffer, so growing the buffer leaves earlier
  // spans valid. Each text is followed by '\0', which lets at() give a C string. keep("ab") on an
  // empty buffer gives {0, 2}, and the next text starts at 3.
  const Span span{static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(s.size())};
  texts_.append(s);
  texts_.push_back('\0');
  return span;
}

void XlsxCells::text(uint32_t row, uint16_t col, std::string_view utf8, lxw_format* format) {
  const Span s = keep(utf8);
  add(row, col, Kind::Text, format).text = s;
}

void XlsxCells::number(uint32_t row, uint16_t col, double value, lxw_format* format) {
  add(row, col, Kind::Number, format).number = value;
}

void XlsxCells::boolean(uint32_t row, uint16_t col, bool value, lxw_format* format) {
  add(row, col, Kind::Boolean, format).number = value ? 1 : 0;
}

void XlsxCells::blank(uint32_t row, uint16_t col, lxw_format* format) { add(row, col, Kind::Blank, format); }

void XlsxCells::date(uint32_t row, uint16_t col, const Date& value, lxw_format* format) {
  // A date is packed into the number as year*10000 + month*100 + day; write() unpacks it.
  add(row, col, Kind::Date, format).number = value.year() * 10000.0 + value.month() * 100 + value.day();
}

void XlsxCells::formulaNumber(uint32_t row, uint16_t col, std::string_view formula, double result,
                              lxw_format* format) {
  const Span f = keep(formula);
  Cell& c = add(row, col, Kind::FormulaNumber, format);
  c.formula = f;
  c.number = result;
}

void XlsxCells::formulaText(uint32_t row, uint16_t col, std::string_view formula, std::string_view result,
                            lxw_format* format) {
  // Both texts are kept before add, so the reference add returns is not held across a keep.
  const Span f = keep(formula), r = keep(result);
  Cell& c = add(row, col, Kind::FormulaText, format);
  c.formula = f;
  c.text = r;
}

void XlsxCells::formula(uint32_t row, uint16_t col, std::string_view formula, lxw_format* format) {
  const Span f = keep(formula);
  add(row, col, Kind::Formula, format).formula = f;
}

void XlsxCells::write(lxw_worksheet* sheet, const Cell& c) const {
  switch (c.kind) {
    case Kind::Text: worksheet_write_string(sheet, c.row, c.col, at(c.text), c.format); break;
    case Kind::Number: worksheet_write_number(sheet, c.row, c.col, c.number, c.format); break;
    case Kind::Boolean: worksheet_write_boolean(sheet, c.row, c.col, static_cast<int>(c.number), c.format); break;
    case Kind::Blank: worksheet_write_blank(sheet, c.row, c.col, c.format); break;
    case Kind::Date: {
      const auto ymd = static_cast<int>(c.number);
      // The packed date splits back into year (ymd / 10000), month (ymd / 100 % 100) and day (ymd
      // % 100), at midnight.
      lxw_datetime when{ymd / 10000, ymd / 100 % 100, ymd % 100, 0, 0, 0};
      worksheet_write_datetime(sheet, c.row, c.col, &when, c.format);
      break;
    }
    case Kind::FormulaNumber:
      worksheet_write_formula_num(sheet, c.row, c.col, at(c.formula), c.format, c.number);
      break;
    case Kind::FormulaText:
      worksheet_write_formula_str(sheet, c.row, c.col, at(c.formula), c.format, at(c.text));
      break;
    case Kind::Formula: worksheet_write_formula(sheet, c.row, c.col, at(c.formula), c.format); break;
  }
}

void XlsxCells::writeTo(lxw_worksheet* sheet) {
  // Within a row the library keeps every cell until the next row starts, so
  // only the rows need ordering; a stable sort keeps the last of a cell last.
  if (!ordered_)
    std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) { return a.row < b.row; });
  // Cells are written in the gathered order, so two writes to one cell leave the later one.
  for (const Cell& c : cells_) write(sheet, c);
  // Clearing everything and resetting ordered_ lets the same object gather the next sheet from
  // empty.
  cells_ = {};
  texts_ = {};
  ordered_ = true;
}

}  // namespace kob::report
