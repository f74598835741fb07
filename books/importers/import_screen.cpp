// The screens of an import.
#include "books/importers/import_screen.h"

#include "books/common/outcome_box.h"
#include "books/importers/import_access.h"
#include "books/importers/import_summary.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers {

// Each step can end the import, and the order matters: the access check comes before the chooser,
// so a user without the right never picks a file. The tables are opened only once a file is
// chosen, and the file is read only after the tables are open. A failure of the check or of the
// read is shown through tellRefusal.
std::optional<SourceFile> startImport(Runtime& rt, const ImportContext& ctx, std::string_view client,
                                      std::string_view extension, std::string_view tables, ReadMode mode) {
  if (!tellRefusal(rt, checkImportAccess(ctx, client))) return std::nullopt;
  const std::optional<std::string> path = chooseImportFile(rt, extension);
  if (!path || !data::netAprFile(rt, tables)) return std::nullopt;
  Result<SourceFile> read = readSourceFile(rt, *path, mode);
  if (!tellRefusal(rt, read)) return std::nullopt;
  return std::move(read.value);
}

// The private variables are declared in a scope that lives until the return, so the form sees them
// with their defaults and writes the user's values into them. The result keeps the order of
// `names`.
std::optional<std::vector<std::string>> askForm(Runtime& rt, const char* form,
                                                const std::vector<std::pair<const char*, std::string>>& names) {
  std::optional<forms::FormSpec> definition = rt.service<forms::FormCatalog>().find(rt, form);
  if (!definition) {
    forms::msgStop(rt, "Maschera dei dati dell'importazione (" + std::string(form) + ") non disponibile.",
                   common::kErrorTitle);
    return std::nullopt;
  }
  PrivateScope scope(rt);
  for (const auto& [name, value] : names) scope.declare(name, Value::text(value));
  if (!forms::dataEntry(rt, *definition)) return std::nullopt;
  std::vector<std::string> out;
  // The values are read back while `scope` still holds the privates; after the return they are
  // gone.
  for (const auto& [name, value] : names) out.push_back(rt.service<Variables>().text(name));
  return out;
}

std::optional<std::string> chooseImportFile(Runtime& rt, std::string_view extension) {
  return forms::chooseFile(rt, {kChooseTitle, data::appMember(rt, "cOutPath"), std::string(extension)});
}

std::optional<std::string> settingsFile(Runtime& rt, std::string_view setting) {
  const auto& others = rt.settings().others;
  auto it = others.find(std::string(setting));
  // A setting that is missing, is not text, or holds only blanks gives an empty path, and is told
  // as not set.
  const std::string path = it != others.end() && it->second.isText() ? trimmed(it->second.asText()) : std::string();
  if (path.empty()) {
    forms::msgStop(rt, "File da importare non impostato (impostazione " + std::string(setting) + " del file kob.cfg).");
    return std::nullopt;
  }
  if (files::FileSystem::isMemoryPath(path)) {
    forms::msgStop(rt, "Percorso non ammesso per il file da importare: " + path + ".");
    return std::nullopt;
  }
  return path;
}

ImportWait::ImportWait(Runtime& rt)
    : forms::WaitWindow(rt, "\xA7\xA7" "Attendere prego\xA7\xA7" "elaborazione in corso...\xA7\xA7") {}

bool confirmPlan(Runtime& rt, const ImportPlan& plan) {
  // The summary is built even for a plan with no document, so the user still sees the duplicates
  // and the refused lines.
  const std::string summary = planSummary(plan);
  if (plan.documents.empty()) {
    forms::msgStop(rt, summary + "\n\nNessun documento da importare.", common::kWarningTitle);
    return false;
  }
  return forms::msgYesNo(rt, summary + "\n\nConfermi l'importazione?", "Importazione");
}

void tellCounts(Runtime& rt, const ImportCounts& counts) {
  const std::string text = "Importazione terminata.\n\n" + countsSummary(counts);
  if (counts.refused.empty()) forms::msgInfo(rt, text);
  else forms::msgStop(rt, text, common::kWarningTitle);
}

bool tellRefusal(Runtime& rt, const common::Outcome& out) { return common::tell(rt, out); }

std::optional<ImportCounts> runImport(Runtime& rt, const ImportContext& ctx, const std::function<ImportPlan()>& makePlan,
                                      const std::function<std::vector<data::FieldValues>()>& parties) {
  // Each wait window sits in its own block, so it closes before the question and before the final
  // counts are shown.
  ImportPlan plan;
  {
    ImportWait wait(rt);
    plan = makePlan();
  }
  if (!confirmPlan(rt, plan)) return std::nullopt;
  ImportCounts counts;
  {
    ImportWait wait(rt);
    // An empty `parties` function means the import writes no parties. When it is given, its
    // parties are written before any document, and a refusal stops the whole import.
    if (parties) {
      common::Outcome added = writeParties(ctx, parties());
      if (!added.ok()) {
        // The wait window is closed before the refusal is shown.
        wait.close();
        tellRefusal(rt, added);
        return std::nullopt;
      }
    }
    // Documents refused by the writer go into the counts rather than ending the run, so the counts
    // are always shown.
    counts = writePlan(ctx, plan);
  }
  tellCounts(rt, counts);
  return counts;
}

}  // namespace kob::importers
