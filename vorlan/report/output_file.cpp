// Opening a finished output file through the desktop service; without a
// graphic desktop an information box says where the file is.
#include "vorlan/report/output_file.h"

#include "platform/os/desktop.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::report {

void openOutputFile(Runtime& rt, const std::string& path) {
  os::Desktop& desktop = rt.service<os::Desktop>();
  if (!desktop.graphic()) {
    forms::msgInfo(rt, "Il file \xE8 stato creato in\n" + path, "Stampa su file");
    return;
  }
  std::string why;
  if (!desktop.open(path, why))
    forms::msgStop(rt, "Impossibile aprire il file " + path + "\n" + why, "ERRORE in apertura");
}

}  // namespace kob::report
