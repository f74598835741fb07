// Texts left for the user after a run, kept with the reports.
#include "vorlan/report/kept_text.h"

#include <optional>

#include "platform/files/filesystem.h"
#include "platform/os/desktop.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/kept_output.h"

namespace kob::report {

namespace {

constexpr std::string_view kKeptTitle = "File creato";

// On failure, `problem` gets the path and the Italian reason.
bool writeText(Runtime& rt, const std::string& path, std::string_view bytes, std::string& problem) {
  std::error_code ec;
  if (rt.service<files::FileSystem>().writeAll(path, bytes, ec)) return true;
  problem = "Impossibile scrivere il file " + path + ": " + files::italianMessage(ec);
  return false;
}

}  // namespace

std::string writeKeptText(Runtime& rt, std::string_view what, std::string_view extension, std::string_view bytes,
                          std::string& problem) {
  const std::string ext(extension);
  std::optional<std::string> kept = keptOutputName(rt, std::string(what), ext, problem);
  std::string path;
  // keptOutputName has three answers. Nothing means there is no kept folder, so a temporary name
  // built from "_tmp_" and `what` is used. "" means the claim failed with `problem` set, so
  // nothing is written. Otherwise the claimed name gets the extension.
  if (!kept)
    path = data::tempName(rt, "_tmp_" + std::string(what), true) + "." + ext;
  else if (kept->empty())
    return {};
  else
    path = *kept + "." + ext;
  if (writeText(rt, path, bytes, problem)) return path;
  // A failed write leaves the claim empty, and it is erased. A temporary path lies outside the
  // kept folder and is left alone.
  dropEmptyClaim(rt, path);
  return {};
}

std::string writeKeptPage(Runtime& rt, std::string_view name, std::string_view bytes, std::string& problem) {
  const std::string root = keptFolder(rt);
  std::string path;
  if (root.empty()) {
    // Without a kept folder the name is split at its last dot: "guida.html" gives a temporary name
    // from "_tmp_guida" plus ".html". A name without a dot keeps no extension.
    const size_t dot = name.rfind('.');
    path = data::tempName(rt, "_tmp_" + std::string(name.substr(0, dot)), true) +
           (dot == std::string_view::npos ? std::string() : std::string(name.substr(dot)));
  } else {
    std::error_code ec;
    if (!rt.service<files::FileSystem>().makeDirs(root, ec)) {
      problem = "Impossibile creare la cartella " + root + ": " + files::italianMessage(ec);
      return {};
    }
    // In the kept folder the page keeps the name it was given, at the root, with no company
    // sub-folder, date-time or claim.
    path = root + std::string(name);
  }
  return writeText(rt, path, bytes, problem) ? path : std::string();
}

void offerKeptFile(Runtime& rt, const std::string& heading, const std::string& path) {
  const std::string where = (heading.empty() ? std::string() : heading + "\n\n") + "Il file \xE8 stato creato in\n" + path;
  os::Desktop& desktop = rt.service<os::Desktop>();
  // Without a graphic desktop, or for a path in memory, the user gets only the message and no
  // offer to open the file.
  if (!desktop.graphic() || files::FileSystem::isMemoryPath(path)) {
    forms::msgInfo(rt, where, kKeptTitle);
    return;
  }
  if (!forms::msgYesNo(rt, where + "\n\nAprirlo ora?", kKeptTitle)) return;
  std::string why;
  // A failed open shows the reason the desktop gave.
  if (!desktop.open(path, why))
    forms::msgStop(rt, "Impossibile aprire il file " + path + "\n" + why, "ERRORE in apertura");
}

}  // namespace kob::report
