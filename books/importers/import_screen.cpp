// The screens of an import.
#include "books/importers/import_screen.h"

#include "books/common/outcome_box.h"
#include "books/importers/import_summary.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers {

std::optional<std::string> chooseImportFile(Runtime& rt, std::string_view extension) {
  return forms::chooseFile(rt, {kChooseTitle, data::appMember(rt, "cOutPath"), std::string(extension)});
}

std::optional<std::string> settingsFile(Runtime& rt, std::string_view setting) {
  const auto& others = rt.settings().others;
  auto it = others.find(std::string(setting));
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

WaitWindow::WaitWindow(Runtime& rt)
    : rt_(rt), window_(forms::showMessage(rt, "\xA7\xA7" "Attendere prego\xA7\xA7" "elaborazione in corso...\xA7\xA7")) {}

WaitWindow::~WaitWindow() { close(); }

void WaitWindow::close() {
  if (window_) window_->close(rt_);
  window_ = nullptr;
}

bool confirmPlan(Runtime& rt, const ImportPlan& plan) {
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

}  // namespace kob::importers
