// Opening a finished output file through the desktop service; without a
// graphic desktop an information box says where the file is. A report kept
// as a file (kept_output.h) is named first, and opened when the user wants.
#include "vorlan/report/output_file.h"

#include "platform/os/desktop.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/kept_output.h"

namespace kob::report {

namespace {

constexpr std::string_view kTitle = "Stampa su file";

}  // namespace

void openOutputFile(Runtime& rt, const std::string& path) {
  os::Desktop& desktop = rt.service<os::Desktop>();
  const std::string where = "Il file \xE8 stato creato in\n" + path;
  if (!desktop.graphic()) {
    forms::msgInfo(rt, where, kTitle);
    return;
  }
  if (isKeptOutput(rt, path) && !forms::msgYesNo(rt, where + "\n\nAprirlo ora?", kTitle)) return;
  std::string why;
  if (!desktop.open(path, why))
    forms::msgStop(rt, "Impossibile aprire il file " + path + "\n" + why, "ERRORE in apertura");
}

}  // namespace kob::report
