// XlsxDevice: worksheets of a chain, typed cells, the file at the end.
#include "vorlan/report/xlsx_device.h"

#include "platform/core/codepage.h"
#include "platform/core/picture.h"
#include "platform/core/row_formula.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "vorlan/report/output_file.h"
#include "vorlan/report/report.h"

namespace kob::report {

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
  for (int n = index + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

bool XlsxDevice::prepare(Report& report, bool) {
  m_.pageHeight = 65536;
  m_.topMargin = m_.leftMargin = 0;
  m_.charHeight = m_.charWidth = m_.lineHeight = 1;
  setBottomMargin(report.layout().footLen);
  pageWid_ = report.layout().pageWid;
  nCol_ = 0;
  nRow_ = -1;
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
  sheet_ = book_->addSheet("Foglio" + std::to_string(book_->nextSheet));
  if (!sheet_) failure_ = "Impossibile aggiungere il foglio " + std::to_string(book_->nextSheet);
  return sheet_ != nullptr;
}

void XlsxDevice::nextCell(double y) {
  const int r = static_cast<int>(y) + 1;
  if (r != nRow_) {
    nCol_ = 0;
    nRow_ = r;
  } else {
    ++nCol_;
  }
}

std::string XlsxDevice::cellText(const Value& value, std::string_view picture) const {
  return cp1252::toUtf8(trimmed(stdlib::transformText(rt_, value, Picture::parse(picture))));
}

void XlsxDevice::cellWrite(double y, const Value& value, std::string_view picture, std::string_view attributes) {
  if (!sheet_) return;
  nextCell(y);
  writeValue(value, picture, attributes);
}

void XlsxDevice::cellFormula(double y, const Value& value, std::string_view picture, std::string_view attributes,
                             std::string_view formula) {
  if (!sheet_) return;
  nextCell(y);
  const std::optional<std::string> f = rowFormula(formula, nRow_ + 1);
  if (!f) return writeValue(value, picture, attributes);
  const auto row = static_cast<lxw_row_t>(nRow_);
  const auto col = static_cast<lxw_col_t>(nCol_);
  switch (value.type()) {
    case ValueType::Number:
      worksheet_write_formula_num(sheet_, row, col, f->c_str(), book_->format(attributes, numberFormatOf(picture)),
                                  value.asNumber());
      break;
    case ValueType::Text:
      worksheet_write_formula_str(sheet_, row, col, f->c_str(), book_->format(attributes, ""),
                                  cellText(value, picture).c_str());
      break;
    default: worksheet_write_formula(sheet_, row, col, f->c_str(), book_->format(attributes, "")); break;
  }
}

void XlsxDevice::writeValue(const Value& value, std::string_view picture, std::string_view attributes) {
  const auto row = static_cast<lxw_row_t>(nRow_);
  const auto col = static_cast<lxw_col_t>(nCol_);
  switch (value.type()) {
    case ValueType::Text:
      worksheet_write_string(sheet_, row, col, cellText(value, picture).c_str(), book_->format(attributes, ""));
      break;
    case ValueType::Logical:
      worksheet_write_boolean(sheet_, row, col, value.asLogical() ? 1 : 0, book_->format(attributes, ""));
      break;
    case ValueType::Date: {
      lxw_format* f = book_->format(attributes, "DD/MM/YYYY");
      const Date d = value.asDate();
      if (d.empty()) {
        worksheet_write_blank(sheet_, row, col, f);
        break;
      }
      lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
      worksheet_write_datetime(sheet_, row, col, &when, f);
      break;
    }
    case ValueType::Number:
      worksheet_write_number(sheet_, row, col, value.asNumber(), book_->format(attributes, numberFormatOf(picture)));
      break;
    default: worksheet_write_string(sheet_, row, col, "### N/D ###", book_->format(attributes, "")); break;
  }
}

std::string XlsxDevice::cellAddr(int rowOffset, int colOffset) const {
  return columnLetters(nCol_ + colOffset) + std::to_string(nRow_ + rowOffset);
}

bool XlsxDevice::destroy(Report& report, bool keepOpen) {
  if (!book_) return true;
  if (keepOpen) {
    ++book_->nextSheet;
    return true;
  }
  std::shared_ptr<XlsxWorkbook> book = std::move(book_);
  sheet_ = nullptr;
  if (!book->close(failure_)) return false;
  openOutputFile(rt_, report.fileName());
  return true;
}

}  // namespace kob::report
