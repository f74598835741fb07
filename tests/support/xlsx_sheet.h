// The cells of a workbook's first worksheet as Python's openpyxl reads
// them, for the tests of the spreadsheet output: each cell keeps its type
// ('n' number, 's' text, 'd' date, 'b' logical, '-' empty) and its value.
//
//   std::vector<XlsxRow> rows = readXlsx(python, path, error);
#pragma once

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "tests/support/run_program.h"

namespace kob::testing {

struct XlsxCell {
  char type = '-';
  std::string text;   // texts; dates as yyyy-mm-dd
  double number = 0;  // numbers
};
using XlsxRow = std::vector<XlsxCell>;

// The rows from the first (1) to the last; nothing with `error` set when the
// workbook cannot be read.
inline std::vector<XlsxRow> readXlsx(const std::string& python, const std::string& path, std::string& error) {
  static const char* const kScript = R"(
import sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows(min_row=1, max_row=ws.max_row):
    out = []
    for c in row:
        v = c.value
        if v is None: out.append('-')
        elif isinstance(v, bool): out.append('b' + str(v))
        elif isinstance(v, (int, float)): out.append('n' + repr(float(v)))
        elif isinstance(v, datetime.datetime): out.append('d' + v.date().isoformat())
        else: out.append('s' + str(v).replace('\t', ' ').replace('\n', ' '))
    print('\t'.join(out))
)";
  int status = 0;
  const std::string out = runProgram({python, "-c", kScript, path}, status);
  if (status != 0) {
    error = out;
    return {};
  }
  std::vector<XlsxRow> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    XlsxRow row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) {
      XlsxCell c;
      c.type = cell.empty() ? '-' : cell[0];
      if (c.type == 'n') c.number = std::strtod(cell.c_str() + 1, nullptr);
      else if (c.type != '-') c.text = cell.substr(1);
      row.push_back(c);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Whole cents of a number cell (0 for any other cell).
inline long long xlsxCents(const XlsxCell& c) {
  return c.type == 'n' ? Cents::of(c.number).count() : 0;
}

}  // namespace kob::testing
