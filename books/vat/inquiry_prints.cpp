// The prints of the VAT inquiries.
#include "books/vat/inquiry_prints.h"

#include <array>
#include <utility>

#include "books/common/data_paths.h"
#include "books/vat/vat_codes.h"
#include "platform/lang/variables.h"
#include "vorlan/report/report_functions.h"

namespace kob::vat {
namespace {

// Every amount goes to a layout as a number of width 15 with 2 decimals.
Value cell(Cents c) { return Value::number(c.amount(), 15, 2); }

// The totals of the amount columns as the layout's aTot.
template <size_t N>
Value totalCells(const std::array<Cents, N>& sums) {
  std::vector<Value> out;
  // One total per amount column in the order given, so the sums must be indexed in the layout's
  // column order.
  for (Cents c : sums) out.push_back(cell(c));
  return Value::array(std::move(out));
}

bool printLines(Runtime& rt, const char* layout, const char* message, std::vector<Value> rows, Value tot,
           std::vector<std::pair<std::string, Value>> privates, const InquiryPrint& out) {
  PrivateScope scope(rt);
  // These privates are declared in `scope` so the layout can read them by name while dataPrint
  // runs.
  scope.declare("AROWS", Value::array(std::move(rows)));
  scope.declare("ATOT", std::move(tot));
  // NRIGA starts at 1, the index of the first line in AROWS.
  scope.declare("NRIGA", Value::number(1));
  // The print's own privates are declared after the three shared ones.
  for (auto& [name, value] : privates) scope.declare(name, std::move(value));
  report::PrintRequest request;
  request.layout = layout;
  request.device = out.device;
  request.message = message;
  request.file = out.file;
  // Only a result of 0 from the report engine counts as printed.
  return report::dataPrint(rt, request) == 0;
}

}  // namespace

bool printRateSearch(Runtime& rt, const std::string& code, bool purchases, const std::vector<RateRow>& rows,
                     const InquiryPrint& out) {
  std::vector<Value> lines;
  // Each Cents starts at zero; the four sums follow the four amount columns.
  std::array<Cents, 4> sums;
  for (const RateRow& r : rows) {
    // Six columns: date as dd/mm/yyyy, document, taxable, VAT, theoretical VAT and difference.
    lines.push_back(Value::array({Value::text(r.date.format("dd/mm/yyyy")), Value::text(r.document), cell(r.taxable),
                                  cell(r.vat), cell(r.check.theoretical), cell(r.check.difference)}));
    sums[0] += r.taxable;
    sums[1] += r.vat;
    sums[2] += r.check.theoretical;
    sums[3] += r.check.difference;
  }
  // CALIQUOTA reads, for code "22" on purchases, "% IVA : 22 sugli acquisti"; CCARTELLA is the
  // current data folder.
  return printLines(rt, "troviva", "Cerca aliquota", std::move(lines), totalCells(sums),
               {{"CALIQUOTA", Value::text("% IVA : " + code + (purchases ? " sugli acquisti" : " sulle vendite"))},
                {"CCARTELLA", Value::text(common::DataPaths(rt).current())}},
               out);
}

bool printVentilation(Runtime& rt, const std::string& title, const std::vector<VentilationLine>& lines,
                      const InquiryPrint& out) {
  std::vector<Value> rows;
  std::array<Cents, 4> sums;
  for (const VentilationLine& l : lines) {
    // The key's description sits between the purchase and sales amounts, but it has no total, so
    // sums holds only the four amounts.
    rows.push_back(Value::array({cell(l.purchaseTaxable), cell(l.purchaseTax), Value::text(describeVatKey(rt, l.key)),
                                 cell(l.salesTaxable), cell(l.salesTax)}));
    sums[0] += l.purchaseTaxable;
    sums[1] += l.purchaseTax;
    sums[2] += l.salesTaxable;
    sums[3] += l.salesTax;
  }
  return printLines(rt, "ventiva", "Ventilazione IVA", std::move(rows), totalCells(sums),
                    {{"CTITOLO", Value::text(title)}}, out);
}

bool printVtSummary(Runtime& rt, int year, const std::vector<RegionTotal>& regions, const InquiryPrint& out) {
  std::vector<Value> rows;
  std::array<Cents, 2> sums;
  for (const RegionTotal& r : regions) {
    std::string name = r.name;
    // Names are cut or padded with spaces to exactly 25 characters, e.g. "Lazio" gains 20 spaces,
    // so the amount columns line up.
    name.resize(25, ' ');
    rows.push_back(Value::array({Value::text(name), cell(r.taxable), cell(r.tax)}));
    sums[0] += r.taxable;
    sums[1] += r.tax;
  }
  return printLines(rt, "ivaqvt", "Stampa quadro IVA QT", std::move(rows), totalCells(sums),
               {{"CANNO", Value::text(std::to_string(year))}}, out);
}

}  // namespace kob::vat
