// The screen side of an import: the file chosen by the user or named in
// the installation's settings, the wait window, the plan's summary with
// the question, and the counts at the end. Screen functions only: they
// show what the readers and the writer return.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_writer.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/window.h"

namespace kob::importers {

inline constexpr const char* kChooseTitle = "Seleziona il file da importare";

// The file chosen in the console's file chooser titled kChooseTitle,
// starting in the output folder; nothing when the user cancels.
std::optional<std::string> chooseImportFile(Runtime& rt, std::string_view extension = "txt");

// The file of a client-bound importer: the path of the installation's
// setting `setting` (kob.cfg). A missing setting, or one naming the
// in-memory folder, is said in a stop box and gives nothing.
std::optional<std::string> settingsFile(Runtime& rt, std::string_view setting);

// "Attendere prego ... elaborazione in corso..." while an import works;
// closed when the object ends.
class WaitWindow {
 public:
  explicit WaitWindow(Runtime& rt);
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;
  void close();

 private:
  Runtime& rt_;
  Ref<forms::Window> window_;
};

// The plan's summary and "Confermi l'importazione?"; true for Yes. A plan
// with no document to write is only shown, and gives false.
bool confirmPlan(Runtime& rt, const ImportPlan& plan);

// The counts at the end, in a stop box when anything was refused.
void tellCounts(Runtime& rt, const ImportCounts& counts);

// An access check's or a reader's failure shown, false; true when ok.
bool tellRefusal(Runtime& rt, const common::Outcome& out);

}  // namespace kob::importers
