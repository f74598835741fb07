// The rows of a warehouse document being edited, as the edit copy `tmag`
// holds them (one record per row in screen order; side DA "D" or "A", one
// amount IMPORTO, unit price PREZZO), and the stored rows of `mag` read
// back into that form.
#pragma once

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::warehouse {

// A document reference of a row: type, date, number.
struct DocRef {
  std::string type;
  Date date;
  std::string number;
  bool empty() const { return type.find_first_not_of(' ') == std::string::npos; }
  bool operator==(const DocRef&) const = default;
};

struct MagEditRow {
  std::string kind, code, sub, side;
  double quantity = 0;
  std::string lot;
  double price = 0, gross = 0, amount = 0;
  std::string vatCode;
  double vat = 0;
  std::string descr;
  DocRef note, order, passed;  // the B, O and X triples

  bool article() const { return kind == "M"; }
  bool description() const { return kind == "D"; }
};

MagEditRow currentMagEditRow(dbf::WorkArea& tmag);
std::vector<MagEditRow> readMagEditRows(dbf::WorkArea& tmag);
void appendMagEditRow(dbf::WorkArea& tmag, const MagEditRow& row);
// A stored row of `mag` as an edit row: side "D" when it has a debit,
// amount debit + credit, unit price amount / quantity on article rows.
MagEditRow magEditRowOf(dbf::WorkArea& mag);

// The three reference triples of the current row of `mag` or `tmag`.
DocRef noteRefOf(dbf::WorkArea& a);
DocRef orderRefOf(dbf::WorkArea& a);
DocRef passedRefOf(dbf::WorkArea& a);

}  // namespace kob::warehouse
