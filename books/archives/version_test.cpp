// The archive version test at the opening of a company folder.
#include "books/archives/version_test.h"

#include <string>

#include "books/archives/archive_upgrade.h"
#include "books/archives/upgrade_data.h"
#include "books/archives/upgrade_log.h"
#include "books/archives/upgrade_steps.h"
#include "books/common/outcome_box.h"
#include "platform/console/console.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/archive_version.h"
#include "vorlan/users/program_update.h"

namespace kob::archives {

namespace {

// The program name passed to the installer download.
constexpr const char* kProgram = "KOB";

std::string question(std::string_view program, std::string_view archive, const char* tail) {
  return "Versione non corretta\n\nProgramma: " + std::string(program) + "\nArchivi: " + std::string(archive) + tail;
}

// A folder of today's structures without its version record gets the
// program's version.
void markCurrentFolder(Runtime& rt, std::string_view program, std::string_view code) {
  // Runs only for version code "100", and only when the folder has no version record yet and every
  // converted table already has today's structure. In all other cases nothing is written.
  if (code != "100" || !archiveRecordVersion(rt).empty() || !folderStructuresCurrent(rt)) return;
  UpgradeLog quiet(rt, "");
  writeArchiveVersion(rt, program, quiet);
}

bool upgradeAndRecheck(Runtime& rt, std::string_view program, std::string_view code, const VersionAnswers& answers,
                       common::Outcome* told) {
  if (answers.runUpgrade) answers.runUpgrade();
  // The version is read again after the upgrade, because the upgrade may fail partway through. The
  // result is the stop flag: false only when the folder now holds exactly the program's version.
  const users::ArchiveVersion after = users::archiveVersion(rt, program, code);
  if (after.ok && after.version == program) return false;
  *told = common::Outcome::refused(after.ok ? "Allineamento archivi non completato:\nversione degli archivi " +
                                                  after.version + ", programma " + std::string(program) + "."
                                            : after.error);
  return true;
}

}  // namespace

bool archiveVersionStops(Runtime& rt, std::string_view program, std::string_view code, const VersionAnswers& answers,
                         common::Outcome* told) {
  markCurrentFolder(rt, program, code);
  const users::ArchiveVersion v = users::archiveVersion(rt, program, code);
  // All areas are closed right after the version is read, so the upgrade or the program starts
  // with no open work areas.
  rt.service<dbf::WorkAreas>().closeAll();
  if (!v.ok) {
    *told = common::Outcome::refused(v.error);
    return true;
  }
  if (v.version == program) return false;
  // This is a plain string comparison. For versions of the same length, such as "2023.01" against
  // "2024.02", the archive is older.
  if (v.version < program) {
    // With no upgrade callback, or when the user declines, the program stops and *told stays
    // empty, so no message is shown.
    if (!answers.upgrade || !answers.upgrade(question(program, v.version, "\n\nConfermi riallineamento archivi?")))
      return true;
    return upgradeAndRecheck(rt, program, code, answers, told);
  }
  // Newer archives always stop the program. *told is set only when the user asks for the update,
  // either to the download error or to the path of the downloaded installer.
  if (answers.updateProgram &&
      answers.updateProgram(question(program, v.version, "\n\nConfermi l'aggiornamento della procedura?"))) {
    std::string error;
    const std::string path = users::downloadInstaller(rt, kProgram, false, &error);
    *told = path.empty() ? common::Outcome::refused(error)
                         : common::Outcome::done("Il programma di installazione \xE8 stato scaricato in\n" + path +
                                                 "\nChiudere la procedura ed eseguirlo.");
  }
  return true;
}

bool testVer(Runtime& rt, std::string_view program, std::string_view code) {
  Screen& s = rt.service<Console>().screen();
  // The screen is saved before the questions and restored before any message, so the dialogs leave
  // no trace on the screen.
  const SavedBox saved = s.saveAll();
  VersionAnswers answers;
  answers.upgrade = [&rt](const std::string& q) { return forms::msgYesNo(rt, q); };
  answers.updateProgram = answers.upgrade;
  answers.runUpgrade = [&rt] { upgradeCurrentArchives(rt); };
  common::Outcome told;
  const bool stops = archiveVersionStops(rt, program, code, answers, &told);
  s.restore(saved);
  // A message is shown only on failure or when there is text to show, which covers the installer
  // path.
  if (told.failed || !told.message.empty()) common::tell(rt, told);
  return stops;
}

}  // namespace kob::archives
