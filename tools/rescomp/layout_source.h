// LayoutSource: compiles the readable source of a report layout
// (layouts/<name>.lay) into the layout record the report engine reads: the
// section blocks first, then the header, at which the directory entry points
// and which reaches the blocks through absolute offsets (0: no block).
//
//   # cpdcpcs: list of the cost centres
//   page      66 80 3              # page length, width, footer lines (required)
//   paper     "A4"                 # optional, default ""
//   orient    "L"                  # optional, default ""
//   margins   -1 -1                # top and left millimetres, default -1 -1
//   copies    0                    # optional, default 0
//   init      ""                   # printer initialisation bytes, default ""
//   prepare   ".t."                # optional, default ".t."
//   skipper   "printfor(fcond)"    # record skipper (required)
//   variable  nTot N "nTot+1"      # name, type letter N C D L, expression
//   break "cdc->gruppo"            # one group level, widest first (up to 5)
//     header 1 r                   #   a section: height and mode, items, end
//       print 0 0 "cdc->gruppo"
//     end
//     footer 1 r
//     end
//   end
//   condition "nTot>10"            # a conditional pair (up to 8): before, after
//     before 0 r
//     end
//   end
//   reportheader 0 a / pageheader 2 a / detail 1 r / pagefooter 1 a / summary 1 r
//     text  0 0 "Codice"           # a literal text (quoted for the record)
//     print 0 -1 "cdc->descr"      # an expression or a "!" directive
//     item  1 10                   # the full form, each line optional:
//       expr    "nTot"
//       picture "@Z 9999"
//       attr    "b"                # letters, or "=" and an expression
//       reset                      # print-and-reset of the variable
//       formula "=D{r}*2"          # the cell's formula on the spreadsheet
//     end
//   end
//
// Modes: "a" absolute rows, "r" relative, "i" relative with a fit test per
// item; upper case also starts a new page. Rows and columns are signed 16-bit
// numbers (a column -n follows the previous item). Blank lines and "#"
// comments are ignored; a quoted text runs from the first to the last double
// quote of its line. Checked here: required elements, each section once,
// modes, type letters, variable names (unique, no "," or "§"), counts,
// directive names, formulas (row_formula.h). Expressions are left to the
// expression test. An item with a formula has bit 2 set in its reset byte
// and the formula text after its picture.
#pragma once

#include <string>
#include <string_view>

#include "tools/rescomp/record_image.h"

namespace kob::rescomp {

class LayoutSource {
 public:
  // Throws SourceError (file and line) on the first fault.
  static RecordImage compile(std::string_view text, const std::string& file);
};

}  // namespace kob::rescomp
