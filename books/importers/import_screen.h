// The screen side of an import: the file chosen by the user or named in
// the installation's settings, the wait window, the plan's summary with
// the question, and the counts at the end. Screen functions only: they
// show what the readers and the writer return.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/outcome.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/import_writer.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/window.h"
#include "vorlan/forms/message/wait_window.h"

namespace kob::importers {

inline constexpr const char* kChooseTitle = "Seleziona il file da importare";

// The start every importer of a chosen file shares: the client (empty:
// none) and the right checked, the file chosen, the tables opened (names
// joined by "\xA7"), the file read. Nothing when the import ends there
// (after telling why, where there is something to tell).
std::optional<SourceFile> startImport(Runtime& rt, const ImportContext& ctx, std::string_view client,
                                      std::string_view extension, std::string_view tables,
                                      ReadMode mode = ReadMode::StopAtBlankLine);

// The privates `names` with their defaults through the form `form`; their
// values after F10, nothing after Esc or, once the user is told, when the
// form's definition is missing.
std::optional<std::vector<std::string>> askForm(Runtime& rt, const char* form,
                                                const std::vector<std::pair<const char*, std::string>>& names);

// The file chosen in the console's file chooser titled kChooseTitle,
// starting in the output folder; nothing when the user cancels.
std::optional<std::string> chooseImportFile(Runtime& rt, std::string_view extension = "txt");

// The file of a client-bound importer: the path of the installation's
// setting `setting` (kob.cfg). A missing setting, or one naming the
// in-memory folder, is said in a stop box and gives nothing.
std::optional<std::string> settingsFile(Runtime& rt, std::string_view setting);

// "Attendere prego ... elaborazione in corso..." while an import works;
// closed when the object ends.
class ImportWait : public forms::WaitWindow {
 public:
  explicit ImportWait(Runtime& rt);
};

// The plan's summary and "Confermi l'importazione?"; true for Yes. A plan
// with no document to write is only shown, and gives false.
bool confirmPlan(Runtime& rt, const ImportPlan& plan);

// The counts at the end, in a stop box when anything was refused.
void tellCounts(Runtime& rt, const ImportCounts& counts);

// An access check's or a reader's failure shown, false; true when ok.
bool tellRefusal(Runtime& rt, const common::Outcome& out);

// The run of an import once its file is read and its choices made: the
// plan made under the wait window, its summary and the question; on Yes
// the new parties written (all or none: a refusal is shown and nothing
// else is written), then the documents under the wait window, and the
// counts shown. The counts written; nothing when the user said No.
std::optional<ImportCounts> runImport(Runtime& rt, const ImportContext& ctx, const std::function<ImportPlan()>& makePlan,
                                      const std::function<std::vector<data::FieldValues>()>& parties = {});

}  // namespace kob::importers
