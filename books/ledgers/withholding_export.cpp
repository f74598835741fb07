// The certificates' export of the withholding taxes.
#include "books/ledgers/withholding_export.h"

#include <map>

#include "books/common/code_record.h"
#include "books/ledgers/run_settings.h"
#include "books/ledgers/withholding_reports.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {
CertificateRow certificateSupplier(Runtime& rt, const std::string& code, bool authorsRights) {
  CertificateRow c;
  c.code = code;
  c.authorsRights = authorsRights;
  data::TableVisit ana(rt, "ana");
  if (!ana) return c;
  // Order 1 is sought by the party kind "F" plus the code.
  ana->setOrder(1);
  // When the supplier is not found, the row keeps only its code and kind of income, with blank
  // names.
  if (ana->seek(Value::text("F" + code), false, false) && ana->found()) {
    c.name = trimmed(ana->text("RAGSOC"));
    c.name2 = trimmed(ana->text("ULTRAG"));
    c.fiscalCode = trimmed(ana->text("CODFIS"));
    c.vatNumber = trimmed(ana->text("PARIVA"));
    // PERSON is kept untrimmed; cells compares it with "F" and "P".
    c.person = ana->text("PERSON");
  }
  return c;
}

std::vector<CertificateRow> certificateRows(Runtime& rt, int year) {
  std::map<std::string, CertificateRow> groups;
  for (const WithholdingEntry& e : paidWithholdings(rt, Date::fromYmd(year, 1, 1), Date::fromYmd(year, 12, 31))) {
    CertificateRow c = certificateSupplier(rt, e.code, e.figures.authorsRights);
    // The key leaves out the tribute, so each supplier and kind of income gets exactly one row.
    const std::string key = certificateKey(c.name, c.name2, c.code, c.authorsRights, "", Date());
    // try_emplace keeps the supplier's data from the group's first entry, and each entry's figures
    // are added into it.
    auto [at, added] = groups.try_emplace(key, std::move(c));
    at->second.figures.add(e.figures);
  }
  std::vector<CertificateRow> out;
  for (auto& [key, row] : groups) out.push_back(std::move(row));
  return out;
}

namespace {

std::vector<Value> cells(Runtime& rt, const CertificateRow& c) {
  // Rows with PERSON "F" or "P" are exported as natural persons ("P"), and all others as "S".
  const bool natural = c.person == "F" || c.person == "P";
  std::string sex, town, province;
  Value birth = Value::text("");
  // Birth data is asked for only with a 16-character fiscal code. An answer other than an array of
  // sex, birth date and {town, province} leaves those cells blank.
  if (natural && c.fiscalCode.size() == 16) {
    std::optional<Value> data = callIfRegistered(rt, masterdata::names::kGetDatiFromCf, {Value::text(c.fiscalCode)});
    if (const ArrayData* a = data ? data->asArray() : nullptr; a && a->items.size() >= 3) {
      sex = a->items[0].isText() ? a->items[0].textCopy() : "";
      if (a->items[1].isDate()) birth = a->items[1];
      if (const ArrayData* place = a->items[2].asArray(); place && place->items.size() >= 2) {
        town = place->items[0].isText() ? place->items[0].textCopy() : "";
        province = place->items[1].isText() ? place->items[1].textCopy() : "";
      }
    }
  }
  const ExportFigures& f = c.figures;
  const std::string rate = f.rateText();
  // The cells follow the column order of "exprtn": two empty cells, today's date, "VERO", then "B"
  // for authors' rights or "A" for fees.
  return {Value::text(c.name), Value::text(c.name2), Value::text(c.fiscalCode.empty() ? c.vatNumber : c.fiscalCode),
          Value::text(natural ? "P" : "S"), Value::text(sex), birth, Value::text(town), Value::text(province),
          Value::text(""), Value::text(""), Value::date(Date::today()), Value::text("VERO"),
          Value::text(c.authorsRights ? "B" : "A"), Value::number(f.grossAndContribution.amount(), 14, 2),
          Value::number(f.notTaxable.amount(), 14, 2), Value::number(f.taxable.amount(), 14, 2), Value::text("A"),
          rate.empty() ? Value::text("") : Value::number(std::atof(rate.c_str()), 3, 0),
          Value::number(f.withheld.amount(), 14, 2)};
}

}  // namespace

void exportCertificates(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  // When the user answers no, nothing is read or written.
  if (!forms::msgYesNo(rt, "\xA7\xA7" "Confermi la preparazione delle certificazioni?")) return;
  // The year comes from CODAN through its 1 January bound.
  const std::vector<CertificateRow> rows = certificateRows(rt, yearBound(rt, false).year());
  // With no withholding rows the user is told and no file is written.
  if (rows.empty()) {
    forms::msgInfo(rt, "\xA7Non trovati movimenti relativi a ritenute.\xA7");
    return;
  }
  std::vector<Value> lines;
  for (const CertificateRow& c : rows) lines.push_back(Value::array(cells(rt, c)));
  PrivateScope scope(rt);
  scope.declare("ACERT", Value::array(std::move(lines)));
  scope.declare("NRIGA", Value::number(1));
  report::PrintRequest request;
  request.layout = "exprtn";
  request.device = Value::text("xlsx");
  request.message = "Esportazione certificazioni";
  // The spreadsheet "certificazioni" is written into the application's output path.
  request.file = data::appMember(rt, "cOutPath") + "certificazioni";
  (void)report::dataPrint(rt, request);
}

}  // namespace kob::ledgers
