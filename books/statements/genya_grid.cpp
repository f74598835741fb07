// The mapping of the accounts onto the Genya chart before the export.
#include "books/statements/genya_grid.h"

#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/statements/scheme_rows.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"

namespace kob::statements {
namespace {

// Private of the export: true once the grid was confirmed and its mappings
// written.
constexpr const char* kWritten = "LEXGENYA";

dbf::WorkArea& areaOf(Runtime& rt, const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }

// The table standing on the account; false when it has none.
bool onAccount(dbf::WorkArea& chart, const std::string& code) {
  chart.setOrder(1);
  return chart.seek(Value::text(code), false, false) && chart.found();
}

bool isEmpty(dbf::WorkArea& t) {
  t.goTop();
  return t.eof();
}

// `pdg` filled with the chart records of the accounts with a balance (the
// debit and credit excess not equal) and no mapping.
bool fillPending(Runtime& rt, const std::vector<ExcessRecord>& records) {
  dbf::WorkArea& pdc = areaOf(rt, "pdc");
  std::vector<RclRecord> rows;
  for (const ExcessRecord& r : records)
    if (r.debit[0] != r.credit[0] && onAccount(pdc, r.code) && trimmed(pdc.text("RICLAS")).empty())
      rows.push_back(rowOf(pdc));
  return refill(areaOf(rt, "pdg"), rows);
}

// The pilot company's chart of the year opened as `pil`.
common::Outcome openPilot(Runtime& rt, int year) {
  const std::string y = std::to_string(year);
  const std::string folder = common::DataPaths(rt).build(y, "pilota.999");
  files::FileSystem& fs = rt.service<files::FileSystem>();
  auto& areas = rt.service<dbf::WorkAreas>();
  const int selected = areas.currentNumber();
  const bool opened = fs.exists(fs.onDisk(folder + "/pdc999.dbf")) &&
                      data::getAreaAlias(rt, "pdc", "pil", folder, "pdc999", false, false);
  areas.select(selected);
  if (opened) return common::Outcome::done();
  return common::Outcome::refused("Non trovata azienda pilota nell'esercizio " + y +
                                  "\n\nEseguire l'esportazione dopo aver copiato gli archivi\ndella ditta 999 "
                                  "nell'esercizio " + y);
}

// The pilot's mapping of the account standing in `pdg`, when the pilot's
// account of the same code has the same name; empty otherwise.
std::string pilotMapping(dbf::WorkArea& pil, dbf::WorkArea& pdg) {
  if (!onAccount(pil, pdg.text("CODICE")) || pil.text("DENOMI") != pdg.text("DENOMI")) return {};
  return trimmed(pil.text("RICLAS")).empty() ? std::string() : pil.text("RICLAS");
}

// The pilot's mappings written into the company's chart; `pdg` keeps the
// accounts still without one.
common::Outcome takePilotMappings(Runtime& rt) {
  dbf::WorkArea &pdg = areaOf(rt, "pdg"), &pdc = areaOf(rt, "pdc"), &pil = areaOf(rt, "pil");
  data::Document doc;
  std::vector<RclRecord> left;
  for (pdg.goTop(); !pdg.eof(); pdg.skip(1)) {
    const std::string mapping = pilotMapping(pil, pdg);
    if (!mapping.empty() && onAccount(pdc, pdg.text("CODICE")))
      doc.replace("pdc", pdc.recno(), {{"RICLAS", Value::text(mapping)}});
    else
      left.push_back(rowOf(pdg));
  }
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (out.ok() && !refill(pdg, left)) return common::Outcome::refused("Impossibile aggiornare l'archivio dei conti da abbinare.");
  return out;
}

// Every mapping typed in the grid written into the company's chart, and
// into the pilot's record of the same code and name that has none.
common::Outcome writeMappings(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!areas.find("pdg") || !areas.find("pdc") || !areas.find("pil"))
    return common::Outcome::refused("Archivi dell'esportazione per fiscali non aperti.");
  dbf::WorkArea &pdg = areaOf(rt, "pdg"), &pdc = areaOf(rt, "pdc"), &pil = areaOf(rt, "pil");
  data::Document doc;
  for (pdg.goTop(); !pdg.eof(); pdg.skip(1)) {
    const std::string code = pdg.text("CODICE"), mapping = pdg.text("RICLAS");
    if (trimmed(mapping).empty() || !onAccount(pdc, code)) continue;
    doc.replace("pdc", pdc.recno(), {{"RICLAS", Value::text(mapping)}});
    if (onAccount(pil, code) && pil.text("DENOMI") == pdg.text("DENOMI") && trimmed(pil.text("RICLAS")).empty())
      doc.replace("pil", pil.recno(), {{"RICLAS", Value::text(mapping)}});
  }
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

// EXGENYA(start): with true `pdg` selected for the grid (the area before it
// pushed); with false the grid's mappings written.
Value fnExGenya(Runtime& rt, Args& a) {
  if (a.has(0) && a[0].isLogical() && a[0].asLogical()) return Value::logical(rt.service<data::AreaStack>().push("pdg"));
  const bool written = common::tell(rt, writeMappings(rt));
  if (Value* flag = rt.service<Variables>().find(kWritten)) *flag = Value::logical(written);
  return Value::logical(written);
}

}  // namespace

common::Outcome mapGenyaAccounts(Runtime& rt, const std::vector<ExcessRecord>& records, int year) {
  if (!fillPending(rt, records)) return common::Outcome::refused("Impossibile preparare l'archivio dei conti da abbinare.");
  if (isEmpty(areaOf(rt, "pdg"))) return common::Outcome::done();
  if (const common::Outcome pilot = openPilot(rt, year); !pilot.ok()) return pilot;
  if (const common::Outcome taken = takePilotMappings(rt); !taken.ok()) return taken;
  if (isEmpty(areaOf(rt, "pdg"))) return common::Outcome::done();
  if (!rt.functions().contains(forms::names::kTabEntry))
    return common::Outcome::refused("Griglia: funzione non ancora disponibile.");
  PrivateScope scope(rt);
  const Value& written = scope.declare(kWritten, Value::logical(false));
  const std::optional<Value> confirmed = callIfRegistered(
      rt, forms::names::kTabEntry, {Value::text("exgenya"), Value::text("EXGENYA"), Value::logical(false)});
  if (confirmed && confirmed->isLogical() && confirmed->asLogical() && written.asLogical())
    return common::Outcome::done();
  return common::Outcome::refused("");
}

void registerGenyaGrid(Runtime& rt) { rt.functions().add("EXGENYA", fnExGenya); }

}  // namespace kob::statements
