// ReportDevice: the output device protocol of the report engine. One device
// object prints one report; the engine sends it the messages below with
// positions already in device units (x = column × CharWidth + LeftMargin,
// y = row × LineHeight + TopMargin). Texts are Windows-1252.
//
// Metrics, set by prepare():
//   LineHeight, CharWidth, CharHeight   device units per line, column, font
//   TopMargin, LeftMargin               units from the page edge to row 0 / column 0
//   PageHeight                          page height in units
//   BottomMargin = PageHeight - TopMargin - footLen × LineHeight + 1
//   maxRow() = int((BottomMargin - TopMargin + 1) / LineHeight) - 1
//
// Every message has an empty default answer, so a device implements only what
// it needs. Colours come as hexadecimal texts in blue-green-red order.
// destroy() yields false when the output could not be finished (a file that
// could not be written, a print job refused): the caller reports it.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob::report {

class Report;

// Engine types of the devices.
enum class DeviceType { Printer = 0, Pdf = 1, Html = 3, Escape = 4, Null = 5, Text = 6, Screen = 7, Xlsx = 8 };

struct DeviceMetrics {
  double lineHeight = 0;
  double charWidth = 0;
  double charHeight = 0;
  double topMargin = 0;
  double leftMargin = 0;
  double pageHeight = 0;
  double bottomMargin = 0;
  bool landscape = false;
};

// Text attributes of TextAttr.
struct TextStyle {
  bool large = false;
  int bold = 0;
  bool underline = false;
  bool italic = false;
  bool condensed = false;

  // From attribute letters: "b" (repeatable), "u", "i", "l", "c".
  static TextStyle parse(std::string_view letters);
};

// A value printed into a cell: the value, the picture it is printed with,
// its text through that picture (as a text device prints it) and the
// attribute letters.
struct CellValue {
  const Value& value;
  std::string_view picture;
  std::string_view printed;
  std::string_view attributes;
};

class ReportDevice : public Object {
 public:
  explicit ReportDevice(DeviceType type) : type_(type) {}

  DeviceType type() const { return type_; }
  DeviceMetrics& metrics() { return m_; }
  const DeviceMetrics& metrics() const { return m_; }
  int maxRow() const;

  // Ready to print the report; `keepOpen` continues a chain's output.
  virtual bool prepare(Report& report, bool keepOpen) = 0;
  virtual void textOutAt(double x, double y, std::string_view text);
  virtual void textAttr(double x, double y, std::string_view text, const TextStyle& style);
  virtual void endPage() {}
  virtual std::string image(std::string_view file, double x, double y, double width, double height);
  virtual std::string background(std::string_view file);
  virtual std::string line(double x, double y, double length, double rows, double pen, std::string_view colour);
  virtual std::string rect(double x, double y, double width, double rows, double pen, std::string_view border,
                           std::string_view fill);
  virtual void separator(double x, double y, std::string_view kind, std::string_view colour);
  // Devices of cells (HTML, XLSX) receive values instead of texts.
  virtual bool writesCells() const { return false; }
  // Whether a device of cells shows a value of this type as its printed text
  // (else it takes the value as it is).
  virtual bool wantsPrinted(ValueType) const { return true; }
  virtual void cellWrite(double y, const CellValue& cell);
  // A cell whose layout item has a formula (row_formula.h): the value is its
  // computed result; devices without formulas write the value alone.
  virtual void cellFormula(double y, const CellValue& cell, std::string_view formula);
  virtual bool destroy(Report& report, bool keepOpen) = 0;
  // Why the output could not be made, in Italian ("" when it could).
  virtual std::string failure() const { return {}; }

 protected:
  // BottomMargin from the other metrics and the layout's footer lines.
  void setBottomMargin(int footLen);

  DeviceMetrics m_;

 private:
  DeviceType type_;
};

// The red, green and blue fractions (0..1) of a blue-green-red hexadecimal
// colour text, left-padded to 6 digits ("FF" is red).
struct Rgb {
  double red = 0, green = 0, blue = 0;
};
Rgb colourFractions(std::string_view bgrHex);

}  // namespace kob::report
