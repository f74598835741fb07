// Paper: the page size in points of a layout's paper name and orientation,
// for the graphic devices (the PDF file and the system printer print the
// same page). Names: "LETTER", "LEGAL", "A3", "A4", "A5", "B4", "B5",
// "EXECUTIVE", "US4x6", "US4x8", "US5x7", "COMM10" (any case); an empty or
// unknown name is A4. A name that begins with a digit is a custom size,
// height and width in millimetres joined by "x" ("34x24"), scaled by
// 0.03937 × 300 points per millimetre and kept in that orientation whatever
// the layout says.
#pragma once

#include <string_view>

namespace kob::report {

struct PaperSize {
  double width = 0;   // points
  double height = 0;  // points
  bool custom = false;
  int code = 3;       // index in the table above (A4) when not custom
};

PaperSize paperSize(std::string_view paper, bool landscape);

}  // namespace kob::report
