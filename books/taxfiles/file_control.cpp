// The control program run on a written file, its diagnostics shown.
#include "books/taxfiles/file_control.h"

#include <sstream>

#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/os/desktop.h"
#include "platform/os/process.h"

namespace kob::taxfiles {

std::vector<std::string> controlCommand(Runtime& rt, const std::string& file) {
  // A missing setting, or one that is not text, leaves an empty string and so an empty argument
  // vector.
  const auto it = rt.settings().others.find(kControlSetting);
  const std::string setting = it != rt.settings().others.end() && it->second.isText() ? it->second.textCopy() : "";
  std::vector<std::string> argv;
  std::istringstream words(setting);
  // Words are split on blanks with no quoting, so no argument can contain a blank.
  for (std::string w; words >> w;) {
    // Every "{file}" is replaced. The search resumes after the inserted name, so a file name that
    // contains "{file}" is not expanded again. For example, "-f{file}" with "/a/b.txt" gives
    // "-f/a/b.txt".
    for (size_t at = w.find("{file}"); at != std::string::npos; at = w.find("{file}", at + file.size()))
      w.replace(at, 6, file);
    argv.push_back(w);
  }
  return argv;
}

std::string diagnosticsPath(const std::string& file) {
  // A dot counts only after the last slash: "/a/b.txt" gives "/a/b.dgn", and "/a.d/b" gives
  // "/a.d/b.dgn".
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? file.substr(0, dot) : file) + ".dgn";
}

common::Outcome controlFile(Runtime& rt, const std::string& file) {
  const std::vector<std::string> argv = controlCommand(rt, file);
  if (argv.empty())
    return common::Outcome::done("Programma di controllo non configurato (impostazione CTRLTELCMD):\xA7"
                                 "il file \xE8 stato scritto senza controlli.");
  const size_t slash = file.rfind('/');
  // A bare file name runs in ".".
  const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
  std::string error;
  // The program gets an empty input. Its failure stops the control before the diagnostics file is
  // looked for.
  if (!os::runProgramWithInput(argv, "", folder, error))
    return common::Outcome::refused("Controllo del file non riuscito:\xA7" + error);
  // The diagnostics file must exist after the run before it is opened on the desktop.
  const std::string dgn = diagnosticsPath(file);
  if (!rt.service<files::FileSystem>().exists(dgn))
    return common::Outcome::refused("Il programma di controllo non ha prodotto il file " + dgn);
  if (!rt.service<os::Desktop>().open(dgn, error)) return common::Outcome::refused("Impossibile mostrare " + dgn + ": " + error);
  return common::Outcome::done();
}

}  // namespace kob::taxfiles
