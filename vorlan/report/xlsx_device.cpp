// XlsxDevice: worksheets of a chain, typed cells, the file at the end.
#include "vorlan/report/xlsx_device.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/core/row_formula.h"
#include "platform/core/text.h"
#include "vorlan/report/output_file.h"
#include "vorlan/report/report.h"

namespace kob::report {

// The pattern comes from three tests on the picture. For "9,999.99" the comma gives "#,##0", the
// two characters after the dot give ".00", and the result is "#,##0.00;-#,##0.00". A "Z" adds
// ";;", an empty third section, so a zero shows nothing.
std::string numberFormatOf(std::string_view picture) {
  if (picture.empty()) return {};
  std::string part = picture.find(',') != std::string_view::npos ? "#,##0" : "0";
  const size_t dot = picture.find('.');
  if (dot != std::string_view::npos) part += "." + std::string(picture.size() - dot - 1, '0');
  std::string format = part + ";-" + part;
  if (picture.find('Z') != std::string_view::npos) format += ";;";
  return format;
}

std::string columnLetters(int index) {
  std::string letters;
  // Bijective base 26: index 27 makes n = 28, whose last letter is 'A' + 27 % 26 = 'B'; then n =
  // 27 / 26 = 1 puts 'A' in front, giving "AB".
  for (int n = index + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

bool XlsxDevice::prepare(Report& report, bool) {
  // Unit metrics on a 65536-line page make report positions plain lines and columns. nRow_ = -1
  // makes the first cell start a new row.
  m_.pageHeight = 65536;
  m_.topMargin = m_.leftMargin = 0;
  m_.charHeight = m_.charWidth = m_.lineHeight = 1;
  setBottomMargin(report.layout().footLen);
  pageWid_ = report.layout().pageWid;
  nCol_ = 0;
  nRow_ = -1;
  // A report continuing one that also writes XLSX shares its workbook, so the chain adds a sheet
  // to one file rather than making another.
  Report* before = report.continued();
  if (before && before->device() && before->device()->type() == DeviceType::Xlsx)
    book_ = static_cast<XlsxDevice*>(before->device())->book_;
  if (!book_) {
    book_ = std::make_shared<XlsxWorkbook>(report.fileName());
    book_->nextSheet = 1;
  }
  if (!book_->ok()) {
    failure_ = "Impossibile creare il foglio di lavoro " + report.fileName();
    return false;
  }
  // The previous report's destroy with keepOpen has already advanced the sheet number, so the
  // second report of a chain gets "Foglio2".
  sheet_ = book_->addSheet("Foglio" + std::to_string(book_->nextSheet));
  if (!sheet_) failure_ = "Impossibile aggiungere il foglio " + std::to_string(book_->nextSheet);
  return sheet_ != nullptr;
}

void XlsxDevice::nextCell(double y) {
  // y is truncated and shifted by one: values at report row 0 go to worksheet row index 1, which
  // leaves the first worksheet row empty.
  const int r = static_cast<int>(y) + 1;
  if (r != nRow_) {
    nCol_ = 0;
    nRow_ = r;
  } else {
    ++nCol_;
  }
}

lxw_format* XlsxDevice::formatOf(char kind, std::string_view picture, std::string_view attributes) {
  // A match needs kind, picture and attributes together. A null format from the workbook, when no
  // attribute or number format is asked, is kept too and means the default look.
  for (const KnownFormat& k : known_)
    if (k.kind == kind && k.picture == picture && k.attributes == attributes) return k.format;
  const std::string number = kind == 'N' ? numberFormatOf(picture) : kind == 'D' ? "DD/MM/YYYY" : "";
  lxw_format* f = book_->format(attributes, number);
  // A report uses a handful of formats; a report that keeps changing them
  // starts the list again rather than searching a long one.
  if (known_.size() >= 16) known_.clear();
  known_.push_back({kind, std::string(picture), std::string(attributes), f});
  return f;
}

std::string_view XlsxDevice::cellText(const CellValue& cell) {
  const std::string_view text = trimmedView(cell.printed);
  // ASCII is the same in UTF-8.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return text;
  utf8_ = cp1252::toUtf8(text);
  return utf8_;
}

void XlsxDevice::cellWrite(double y, const CellValue& cell) {
  if (!sheet_) return;
  nextCell(y);
  writeValue(cell);
}

void XlsxDevice::cellFormula(double y, const CellValue& cell, std::string_view formula) {
  if (!sheet_) return;
  nextCell(y);
  // nRow_ is the zero-based worksheet row, so nRow_ + 1 is the row number the formula's references
  // are filled with. A formula that rowFormula cannot fill writes the value alone.
  const std::optional<std::string> f = rowFormula(formula, nRow_ + 1);
  if (!f) return writeValue(cell);
  const auto row = static_cast<lxw_row_t>(nRow_);
  const auto col = static_cast<lxw_col_t>(nCol_);
  switch (cell.value.type()) {
    case ValueType::Number:
      cells_.formulaNumber(row, col, *f, cell.value.asNumber(), formatOf('N', cell.picture, cell.attributes));
      break;
    case ValueType::Text: cells_.formulaText(row, col, *f, cellText(cell), formatOf(' ', "", cell.attributes)); break;
    default: cells_.formula(row, col, *f, formatOf(' ', "", cell.attributes)); break;
  }
}

void XlsxDevice::writeValue(const CellValue& cell) {
  const auto row = static_cast<lxw_row_t>(nRow_);
  const auto col = static_cast<lxw_col_t>(nCol_);
  const Value& value = cell.value;
  switch (value.type()) {
    case ValueType::Text: cells_.text(row, col, cellText(cell), formatOf(' ', "", cell.attributes)); break;
    case ValueType::Logical: cells_.boolean(row, col, value.asLogical(), formatOf(' ', "", cell.attributes)); break;
    case ValueType::Date: {
      lxw_format* f = formatOf('D', "", cell.attributes);
      const Date d = value.asDate();
      // An empty date becomes a blank cell that still carries the date format.
      if (d.empty()) cells_.blank(row, col, f);
      else cells_.date(row, col, d, f);
      break;
    }
    case ValueType::Number:
      cells_.number(row, col, value.asNumber(), formatOf('N', cell.picture, cell.attributes));
      break;
    default: cells_.text(row, col, "### N/D ###", formatOf(' ', "", cell.attributes)); break;
  }
}

std::string XlsxDevice::cellAddr(int rowOffset, int colOffset) const {
  // After a cell at nRow_ 4 and nCol_ 2, offsets 1 and 0 give "C5".
  return columnLetters(nCol_ + colOffset) + std::to_string(nRow_ + rowOffset);
}

bool XlsxDevice::destroy(Report& report, bool keepOpen) {
  if (!book_) return true;
  // The gathered cells go to the sheet only here, ordered by row, because the workbook takes each
  // row once and in order.
  if (sheet_) cells_.writeTo(sheet_);
  if (keepOpen) {
    // A kept-open chain leaves the workbook shared with the next report and numbers that report's
    // sheet.
    ++book_->nextSheet;
    return true;
  }
  // Moving the pointer out drops this device's share, so the workbook is released at the end of
  // this call once closed if no other report holds it. Clearing sheet_ makes later cell calls
  // return at once.
  std::shared_ptr<XlsxWorkbook> book = std::move(book_);
  sheet_ = nullptr;
  if (!book->close(failure_)) return false;
  // Only a file closed without error is opened for the user.
  openOutputFile(rt_, report.fileName());
  return true;
}

}  // namespace kob::report
