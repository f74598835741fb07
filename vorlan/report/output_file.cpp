// Opening a finished output file through the desktop service.
#include "vorlan/report/output_file.h"

#include "platform/os/desktop.h"
#include "vorlan/forms/msgbox.h"

namespace kob::report {

void openOutputFile(Runtime& rt, const std::string& path) {
  std::string why;
  if (!rt.service<os::Desktop>().open(path, why))
    forms::msgStop(rt, "Impossibile aprire il file " + path + "\n" + why, "ERRORE in apertura");
}

}  // namespace kob::report
