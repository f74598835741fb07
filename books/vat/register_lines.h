// RegisterLines: the printed columns of one journal row in the VAT
// registers (layouts "regiva" and "regica", 80 columns), for RIGAREGIVA(n,
// k) and PICREGIVA(n, k) of the layouts. Each line is a list of columns
// printed one blank apart; texts come padded to their width, dates and
// amounts as values with the picture that prints them ("@E XXXXX" dd/mm,
// "@E" dd/mm/yyyy, "@E 999,999,999.99"):
//   head row: date dd/mm, type + number, party, name (31) and the total,
//     or "       SOSPESA" for a suspended sale not yet collected; second
//     line: the e-invoice's SdI identifier (20) and, for purchases, the
//     supplier's document number (right-aligned in 20) and date;
//   head row of a collected suspended invoice: the same, then "Riscossa
//     fattura in regime di sospensione", type + number + " del", date;
//   head row of an invoice of the previous year on the cash basis (CODCDR
//     "IVACAS"): date, document, party and name (26) in one column, the
//     invoice's date and the total;
//   opening memo row ("L", cash basis): the earlier invoice's date, type
//     and number, party, name (28) and amount;
//   VAT row: the first column (23; sales: the head's description on the
//     first VAT row of a code below 50 without I, E, X, S; the simplified
//     regime: the row's account and name), the code (5), taxable and tax
//     (a code above 100 shows their sum), and the code's description (18)
//     for codes 50-100, above 100, and flags I, E, X.
// A line not printed has no columns.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

// One printed column: its value and the picture the layout prints it with.
struct RegisterCell {
  Value value;
  const char* picture = "";
};

// The columns of one printed line.
struct RegisterLine {
  std::array<RegisterCell, 5> cells;
  size_t count = 0;
  void add(Value value, const char* picture = "") {
    RegisterCell& c = cells[count++];
    c.value = std::move(value);
    c.picture = picture;
  }
};

// The two lines of a journal row.
struct RegisterRowCells {
  RegisterLine first, second;
};

class RegisterLines {
 public:
  // The lines of the current `mov` row (none at the end of the table).
  static const RegisterRowCells& row(Runtime& rt);
  // Column `k` (from 1) of line `n` (1 or 2) of the current row, "" past
  // its columns; `k` 0: how many columns the line has.
  static Value cell(Runtime& rt, int n, int k);
  // The picture of that column ("" past its columns).
  static std::string_view picture(Runtime& rt, int n, int k);
};

}  // namespace kob::vat
