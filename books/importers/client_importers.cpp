// The screens of the client importers: access, the files named in the
// installation's settings, the plan shown and confirmed, the parties and
// documents written, the end told.
#include "books/importers/client_importers.h"

#include "books/common/outcome_box.h"
#include "books/importers/analytic_fix.h"
#include "books/importers/holpen_plan.h"
#include "books/importers/import_access.h"
#include "books/importers/import_log.h"
#include "books/importers/import_screen.h"
#include "books/importers/import_summary.h"
#include "books/importers/import_writer.h"
#include "books/importers/importers_names.h"
#include "books/importers/nafta_plan.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers {
namespace {

constexpr const char* kClientTables = "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "com\xA7" "ana";

// The plan and the parties to write shown, and the question; false when
// there is nothing to write or the user says no.
bool confirmWithParties(Runtime& rt, const ImportPlan& plan, const PartyBook& book) {
  if (book.empty()) return confirmPlan(rt, plan);
  const std::string parties = "Anagrafiche da aggiungere: " + std::to_string(book.added()) +
                              "\nAnagrafiche da aggiornare: " + std::to_string(book.changed());
  return forms::msgYesNo(rt, planSummary(plan) + "\n" + parties + "\n\nConfermi l'importazione?", "Importazione");
}

// The parties, then the documents; the counts, or nothing when the parties
// could not be written (said in a stop box).
std::optional<ImportCounts> writeAll(const ImportContext& ctx, const ImportPlan& plan, const PartyBook& book) {
  ImportWait wait(ctx.rt);
  const common::Outcome parties = book.write(ctx);
  if (!parties.ok()) {
    wait.close();
    common::tell(ctx.rt, parties);
    return std::nullopt;
  }
  return writePlan(ctx, plan);
}

// A file read whole or up to its first blank line, said when it cannot be.
std::optional<SourceFile> sourceOf(Runtime& rt, const char* setting, ReadMode mode) {
  const auto path = settingsFile(rt, setting);
  if (!path) return std::nullopt;
  Result<SourceFile> read = readSourceFile(rt, *path, mode);
  if (!tellRefusal(rt, read)) return std::nullopt;
  return std::move(read.value);
}

// The blank line that ended the parties file, as a refusal of its own.
void noteBlankLine(ImportPlan& plan, const SourceFile& file) {
  if (file.blankLineAt == 0) return;
  plan.refused.push_back({file.name, file.blankLineAt,
                          "Riga vuota: " + std::to_string(file.linesLeftUnread) + " righe successive non lette"});
}

Value holpen(Runtime& rt, Args&) {
  const ImportContext ctx = sessionContext(rt);
  if (!tellRefusal(rt, checkImportAccess(ctx, names::kHolpen))) return Value::nil();
  if (!data::netAprFile(rt, kClientTables)) return Value::nil();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  const Result<HolpenSetup> setup = holpenSetup(rt);
  if (!tellRefusal(rt, setup)) return Value::nil();
  const auto parties = sourceOf(rt, kHolpenPartiesSetting, ReadMode::StopAtBlankLine);
  if (!parties) return Value::nil();
  const auto documents = sourceOf(rt, kHolpenDocumentsSetting, ReadMode::StopAtBlankLine);
  if (!documents) return Value::nil();
  PartyBook book(*data::openArea(rt, "ana"));
  HolpenPlan planned;
  {
    ImportWait wait(rt);
    planned = planHolpen(ctx, *parties, *documents, setup.value, book);
    noteBlankLine(planned.plan, *parties);
  }
  if (!confirmWithParties(rt, planned.plan, book)) return Value::nil();
  const auto counts = writeAll(ctx, planned.plan, book);
  if (!counts) return Value::nil();
  ImportLog log("holpen");
  for (const std::string& w : planned.warnings) log.add(w);
  log.addRefused(counts->refused);
  closeLog(rt, log);
  return Value::nil();
}

Value nafta(Runtime& rt, Args&) {
  const ImportContext ctx = sessionContext(rt);
  if (!tellRefusal(rt, checkImportAccess(ctx, "FUXAL"))) return Value::nil();
  if (!data::netAprFile(rt, kClientTables)) return Value::nil();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  const Result<NaftaSetup> setup = naftaSetup(rt);
  if (!tellRefusal(rt, setup)) return Value::nil();
  const auto dump = sourceOf(rt, kNaftaSetting, ReadMode::ToEnd);
  if (!dump) return Value::nil();
  PartyBook book(*data::openArea(rt, "ana"));
  ImportPlan plan;
  {
    ImportWait wait(rt);
    plan = planNafta(ctx, *dump, setup.value, book);
  }
  if (!confirmWithParties(rt, plan, book)) return Value::nil();
  if (const auto counts = writeAll(ctx, plan, book)) tellCounts(rt, *counts);
  return Value::nil();
}

// READSQLINSERT(values): the texts of one tuple ("1,'a',NULL" or
// "(1,'a',NULL)"); with several tuples, one array of texts per tuple. A
// text that is no list of values is said, and gives an empty array.
Value readSqlInsert(Runtime& rt, Args& a) {
  std::string problem;
  const auto rows = readSqlTuples(a.size() > 0 && a[0].isText() ? a[0].textCopy() : std::string(), problem);
  if (!rows) {
    forms::msgStop(rt, "Valori non validi: " + problem, common::kErrorTitle);
    return Value::array(std::vector<Value>{});
  }
  std::vector<Value> tuples;
  for (const SqlRow& row : *rows) {
    std::vector<Value> values;
    for (const std::string& v : row) values.push_back(Value::text(v));
    tuples.push_back(Value::array(std::move(values)));
  }
  return tuples.size() == 1 ? tuples.front() : Value::array(std::move(tuples));
}

Value krevoNew(Runtime& rt, Args&) {
  const ImportContext ctx = sessionContext(rt);
  if (companyCode(ctx) != kFixCompany) {
    forms::msgStop(rt, std::string("Applicabile solo all'azienda ") + kFixCompany, common::kErrorTitle);
    return Value::nil();
  }
  if (!tellRefusal(rt, checkImportAccess(ctx, ""))) return Value::nil();
  if (!data::netAprFile(rt, "*tabe\xA7*mov\xA7pdc")) return Value::nil();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  common::Outcome out;
  {
    ImportWait wait(rt);
    out = fixAnalyticData(ctx);
  }
  common::tell(rt, out);
  return Value::nil();
}

}  // namespace

void registerClientImporters(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kHolpen, holpen);
  f.add(names::kNafta, nafta);
  f.add(names::kReadSqlInsert, readSqlInsert);
  f.add(names::kKrevoNew, krevoNew);
}

}  // namespace kob::importers
