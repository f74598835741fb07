// The cost-centre prints from their menu entries: CA_CDCPROT, CA_CDCCTRL.
#include "books/common/code_record.h"
#include "books/ledgers/cost_centres.h"
#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {
namespace {

// This text fills the protocol column of the line printed where the numbering breaks.
constexpr const char* kGapMark = "*-----------------------------------*";

// Normalises a form entry to at least four digits: " 12" gives "0012". A non-text value or a
// non-numeric entry gives "0000", and numbers past four digits are kept whole.
std::string fourDigits(const Value& v) {
  const int n = std::atoi(trimmed(v.isText() ? v.textCopy() : std::string()).c_str());
  const std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// The seven cells in column order: protocol zero-padded to 4, type and number, date, nature,
// expense code, description, and the amount as a 15.2 number.
std::vector<Value> cellsOf(const CostCentreRow& r) {
  const std::string p = std::to_string(r.protocol);
  return {Value::text(std::string(p.size() < 4 ? 4 - p.size() : 0, '0') + p), Value::text(r.type + " " + r.number),
          Value::date(r.date), Value::text(r.nature), Value::text(r.expenseCode), Value::text(r.description),
          Value::number(r.amount.amount(), 15, 2)};
}

// The gap line has the same seven columns, so the layout reads it like any row; its amount is
// zero.
std::vector<Value> gapCells() {
  return {Value::text(kGapMark), Value::text(""), Value::text(""), Value::text(""),
          Value::text(""),       Value::text(""), Value::number(0, 15, 2)};
}

// The centre's description comes from the code record "L" + the padded centre, or "" when that
// record is absent.
std::string centreName(Runtime& rt, const std::string& centre) {
  return trimmed(common::codeRecordField(rt, "L" + padRight(centre, 3), "DESCR").value_or(""));
}

// A gap line goes before each flagged row. AROWS, NRIGA, CAZIENDA and CTITOLO are privates of a
// scope that lasts only through the print, for the layout to read.
void print(Runtime& rt, const CostCentreRequest& r, const std::vector<CostCentreRow>& rows, const std::string& title) {
  std::vector<Value> lines;
  for (const CostCentreRow& row : rows) {
    if (row.gapBefore) lines.push_back(Value::array(gapCells()));
    lines.push_back(Value::array(cellsOf(row)));
  }
  PrivateScope scope(rt);
  scope.declare("AROWS", Value::array(std::move(lines)));
  scope.declare("NRIGA", Value::number(1));
  // The company name is DESCR and FILLER of record "A000", and two empty strings when the record
  // is absent.
  const std::vector<std::string> name =
      common::codeRecordFields(rt, "A000", {"DESCR", "FILLER"}).value_or(std::vector<std::string>{"", ""});
  scope.declare("CAZIENDA", Value::text(trimmed(trimmed(name[0]) + " " + trimmed(name[1]))));
  scope.declare("CTITOLO", Value::text(title));
  report::PrintRequest request;
  // The layout follows the kind of print, and the output may go to PDF or spreadsheet.
  request.layout = r.protocols ? "cdcprot" : "cdcctrl";
  request.device = Value::text("pdf\xA7xlsx");
  request.message = "Stampa centro di costo per protocollo";
  (void)report::dataPrint(rt, request);
}

// Both titles name the project; only the protocol print adds the protocol range and the period.
std::string titleOf(Runtime& rt, const CostCentreRequest& r, const std::string& from, const std::string& to) {
  std::string t = (r.protocols ? "REGISTRO GENERALE SPESE - PROGETTO " : "STAMPA DI CONTROLLO SPESE - PROGETTO ") +
                  centreName(rt, r.centre);
  if (r.protocols)
    t += "  -  dal prot. " + from + " al prot. " + to + "  -  dalla data " + r.from.format("dd/mm/yyyy") +
         " alla data " + r.to.format("dd/mm/yyyy");
  return t;
}

}  // namespace

void costCentreScreen(Runtime& rt, bool protocols) {
  // Nothing is shown unless every table opens; the closer then closes the areas this screen opened
  // on every return.
  if (!data::netAprFile(rt, "semnet\xA7pdc\xA7tabe\xA7" "ana\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  // These privates are the form's fields: the period defaults to the bounds of the year, the
  // centre to three blanks, and the protocols to 0001-9999.
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  Value& centre = scope.declare("CDC", Value::text("   "));
  Value& first = scope.declare("DAPROT", Value::text("0001"));
  Value& last = scope.declare("APROT", Value::text("9999"));
  // The form comes back after each print or empty search. It ends only when the data-entry
  // function is missing or returns anything but logical true.
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(protocols ? "cdcprot" : "cdcctrl")});
    if (!done || !done->isLogical() || !done->asLogical()) return;
    // Both entries are rewritten as four digits before they are parsed and shown in the title.
    first = Value::text(fourDigits(first));
    last = Value::text(fourDigits(last));
    CostCentreRequest r;
    r.centre = centre.isText() ? centre.textCopy() : std::string();
    r.from = from.asDate();
    r.to = to.asDate();
    if (protocols) r.protocols = std::make_pair(std::atoi(first.textCopy().c_str()), std::atoi(last.textCopy().c_str()));
    const std::vector<CostCentreRow> rows = costCentreRows(rt, r);
    // An empty selection shows a stop message and returns to the form without printing.
    if (rows.empty()) {
      forms::msgStop(rt, "Non trovati documenti per le selezioni operate");
      continue;
    }
    print(rt, r, rows, titleOf(rt, r, first.textCopy(), last.textCopy()));
  }
}

}  // namespace kob::ledgers
