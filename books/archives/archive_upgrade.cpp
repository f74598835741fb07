// The upgrade run over years and company folders, and each folder's steps.
#include "books/archives/archive_upgrade.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "books/archives/clock_text.h"
#include "books/archives/upgrade_data.h"
#include "books/archives/upgrade_log.h"
#include "books/archives/upgrade_steps.h"
#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/recover.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_presence.h"
#include "vorlan/util/command_line.h"

namespace kob::archives {

namespace {

// The first year the run visits; upgradeArchives walks every year from here through lastYear,
// inclusive.
constexpr int kFirstYear = 2002;


// Reads a program variable as text; upgradeYear sets CODAN and CODAZ before each folder, and
// upgradeFolder and runStep read them back through this.
std::string variable(Runtime& rt, const char* name) { return common::DataPaths::variableText(rt, name); }

// The index files of the code table, or every index file of the folder.
void dropIndexes(Runtime& rt, bool all) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // Every work area is closed first, so no index is erased while a table still has it open.
  areas.closeAll();
  const std::string folder = rt.settings().defaultPath;
  // When all is false only the code table's "tab*" indexes go. Both spellings are erased so that
  // indexes named in either case are removed.
  areas.fileSystem().eraseMatching(folder, all ? "*.cdx" : "tab*.cdx");
  areas.fileSystem().eraseMatching(folder, all ? "*.CDX" : "TAB*.CDX");
}

// The folder's version; a folder without one is current when its tables
// have today's structure, else it is treated as the oldest.
std::string recordedVersion(Runtime& rt) {
  std::string v = archiveRecordVersion(rt);
  // An empty version makes upgradeFolder skip every entry. "0.0.000" makes every listed version
  // newer, so all steps run.
  if (v.empty() && !folderStructuresCurrent(rt)) v = "0.0.000";
  return v;
}

// Done means the step returned true and Failed means it returned false. Stopped means it raised an
// error and the user chose to go on.
enum class StepResult { Done, Failed, Stopped };

// Step numbers are 1-based, because upgradeFolder passes the list index plus one. recover gives an
// empty optional when the step raised an error, and leaves the error in err.
StepResult runStep(Runtime& rt, int n, std::string_view folder, UpgradeLog& log, const UpgradeAnswers& answers) {
  Ref<ErrorObject> err;
  std::optional<bool> ok = recover(rt, [&] { return runUpgradeStep(rt, n, log); }, &err);
  if (ok) return *ok ? StepResult::Done : StepResult::Failed;
  log.line("!!! ERRORE IN ALLINEAMENTO ARCHIVI !!!");
  const std::string question = "Errore in allineamento:\n Azienda: " + std::string(folder) + "\nAnno: " +
                               variable(rt, "CODAN") + ".\nContinuare comunque l'elaborazione?";
  // With no question set, or with a no answer, the caught error goes to rt.fail. After a yes the
  // areas are closed and upgradeYear moves on to the next folder.
  if (!answers.goOnAfterError || !answers.goOnAfterError(question)) rt.fail(err);
  rt.service<dbf::WorkAreas>().closeAll();
  return StepResult::Stopped;
}

// The last year the run visits: the later of the calendar year and `year`.
int lastYear(std::string_view year) {
  // Example: with calendar year 2024 and year "2025" the last year is 2025. A blank year or "20a5"
  // leaves it at 2024.
  int last = std::stoi(localClock("%Y"));
  if (digitsOnly(trimmed(year)) && !trimmed(year).empty()) last = std::max(last, std::stoi(trimmed(year)));
  return last;
}

void upgradeYear(Runtime& rt, const std::vector<std::string>& versions, const std::string& year,
                 const std::string& currentFolder, bool onlyCurrent, UpgradeLog& log, const UpgradeAnswers& answers) {
  Variables& v = rt.service<Variables>();
  // CODAN is set first because upgradeFolder takes the year from it.
  v.assign("CODAN", Value::text(year));
  // Only the current folder is upgraded for this year, and CODAZ keeps the caller's company.
  if (onlyCurrent) {
    upgradeFolder(rt, versions, currentFolder, log, answers);
    return;
  }
  common::DataPaths paths(rt);
  for (const common::CompanyFolder& c :
       common::CompanyFolders::all(rt.service<dbf::WorkAreas>().fileSystem(), paths.yearFolder(year))) {
    // Unnamed entries and entries beginning with '.' are skipped without a log line.
    if (c.folder.empty() || c.folder[0] == '.') continue;
    // The code must be exactly three digits, so "12" or "A01" is logged and skipped.
    if (c.code.size() != 3 || !digitsOnly(c.code)) {
      log.line("!!! CODICE AZIENDA NON VALIDO NELLA CARTELLA " + c.folder + " !!!");
      continue;
    }
    // Code "666" is skipped silently.
    if (c.code == "666") continue;
    v.assign("CODAZ", Value::text(c.code));
    std::string folder = c.folder;
    // Spaces are stripped from the folder name before it is upgraded.
    folder.erase(std::remove(folder.begin(), folder.end(), ' '), folder.end());
    upgradeFolder(rt, versions, folder, log, answers);
  }
}

}  // namespace

// Example: cLogPath "/log" gives "/log/release.log". An empty cLogPath gives "", with no trailing
// slash added.
std::string upgradeLogFile(Runtime& rt) {
  std::string folder = data::appMember(rt, "cLogPath");
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + "release.log";
}

// The version is stored in "tabe", in DESCR of the record with TIPO "#" and CODICE "100". With no
// version recorded yet, such a record is appended. Otherwise the table is scanned in order 0 for
// the first undeleted match.
bool writeArchiveVersion(Runtime& rt, std::string_view version, UpgradeLog& log) {
  dbf::WorkArea* t = nullptr;
  if (archiveRecordVersion(rt).empty()) {
    t = rt.service<dbf::WorkAreas>().find("tabe");
    if (t && t->append(false)) {
      t->put("TIPO", Value::text("#"));
      t->put("CODICE", Value::text("100"));
    }
  } else {
    t = rt.service<dbf::WorkAreas>().find("tabe");
    if (t) {
      t->setOrder(0);
      for (t->goTop(); !t->eof(); t->skip(1))
        if (!t->deleted() && t->text("TIPO") == "#" && trimmed(t->text("CODICE")) == "100") break;
    }
  }
  // The version cannot be stored if the table is not open or the scan ran off the end. This is
  // logged and false is returned.
  if (!t || t->eof()) {
    log.line("   IMPOSSIBILE ALLINEAMENTO alla versione " + std::string(version));
    return false;
  }
  // DESCR is set only under a record lock. The unlock runs whether or not the commit succeeded.
  const bool locked = t->lockRecord(t->recno(), false);
  if (locked) t->put("DESCR", Value::text(std::string(version)));
  const bool written = locked && t->commit();
  t->unlock(0);
  if (!written) {
    log.line("   IMPOSSIBILE ALLINEAMENTO alla versione " + std::string(version));
    return false;
  }
  log.line("   Terminato aggiornamento alla versione " + std::string(version));
  return true;
}

bool upgradeFolder(Runtime& rt, const std::vector<std::string>& versions, std::string_view folder,
                   UpgradeLog& log, const UpgradeAnswers& answers) {
  const std::string year = variable(rt, "CODAN");
  common::DataPaths paths(rt);
  auto& areas = rt.service<dbf::WorkAreas>();
  // A company with no folder for this year counts as success. It is logged as not active and true
  // is returned.
  if (!areas.fileSystem().exists(paths.build(year, folder))) {
    log.line("     Esercizio " + year + " non attivo");
    return true;
  }
  // The data paths point at this year and folder from here on, so later table opens use it.
  paths.set(year, folder);
  // While other users are in the folder it is logged as in use, left untouched, and false is
  // returned.
  if (const std::string others = users::othersAtWork(rt); !others.empty()) {
    areas.closeAll();
    log.line("   Azienda " + std::string(folder) + " Anno " + year + " in uso (" + trimmed(others) +
             "): non aggiornata");
    return false;
  }
  bool ran = false, dropAll = false, ok = true;
  // The version is reread on each pass, because each successful step writes its own version.
  // Versions compare as text, so "1.2.010" is newer than "1.2.005" and entries at or below the
  // folder's version are skipped.
  for (size_t n = 0; ok && n < versions.size(); ++n) {
    const std::string version = entryVersion(versions[n]);
    const std::string current = recordedVersion(rt);
    if (current.empty() || version <= current) {
      areas.closeAll();
      continue;
    }
    log.line("   Aggiornamento azienda " + std::string(folder) + " Anno " + year + " dalla vers. " + current +
             " alla vers. " + version);
    ran = true;
    const StepResult r = runStep(rt, static_cast<int>(n) + 1, folder, log, answers);
    // A step counts only if it returned true and its version was written. Anything else ends the
    // loop with the folder at the last version written.
    ok = r == StepResult::Done && writeArchiveVersion(rt, version, log);
    // The last successful entry's flag decides whether every index or only the code table's
    // indexes are dropped.
    if (ok) dropAll = entryDropsAllIndexes(versions[n]);
    areas.closeAll();
  }
  // Indexes are dropped whenever any step ran, including a run that ended in failure.
  if (ran) dropIndexes(rt, dropAll);
  return ok;
}

void upgradeArchives(Runtime& rt, const std::vector<std::string>& versions, std::string_view company,
                     std::string_view year, int colour, const UpgradeAnswers& answers) {
  common::DataPaths paths(rt);
  // Trailing slashes are removed so filename() yields the folder name, e.g. "/dati/2024/abc/"
  // gives "abc".
  std::string current = paths.current();
  while (!current.empty() && current.back() == '/') current.pop_back();
  const std::string currentFolder = std::filesystem::path(current).filename().string();
  auto& areas = rt.service<dbf::WorkAreas>();
  const bool network = areas.network();
  // Network mode is turned off for the run. The caller's setting is restored at the end.
  areas.setNetwork(false);
  Screen& s = rt.service<Console>().screen();
  // The whole screen is saved here and restored after the log is finished.
  const SavedBox saved = s.saveAll();
  s.clear(static_cast<uint8_t>(colour));
  UpgradeLog log(rt, upgradeLogFile(rt), colour);
  log.line("AGGIORNAMENTO IN DATA " + localClock("%d/%m/%Y") + " " + localClock("%H:%M:%S") + " ---------------------------");
  // With no question set the run keeps to the current company. Only an explicit no visits every
  // company of every year.
  const bool onlyCurrent = !answers.onlyCurrent || answers.onlyCurrent("Aggiorno solo la ditta corrente?");
  for (int y = kFirstYear; y <= lastYear(year); ++y)
    upgradeYear(rt, versions, std::to_string(y), currentFolder, onlyCurrent, log, answers);
  log.line("AGGIORNAMENTO TERMINATO alle " + localClock("%H:%M:%S") + " --------------------------------------");
  areas.closeAll();
  areas.setNetwork(network);
  s.restore(saved);
  // upgradeYear and upgradeFolder change CODAZ, CODAN and the data paths, so all three are set
  // back to the caller's company and year.
  Variables& v = rt.service<Variables>();
  v.assign("CODAZ", Value::text(std::string(company)));
  v.assign("CODAN", Value::text(std::string(year)));
  paths.set(year, currentFolder);
}

void upgradeCurrentArchives(Runtime& rt) {
  // The log colour depends on whether the /R: switch reads "DJQ".
  const bool launcher = rt.service<util::CommandLine>().switchValue("/R:") == "DJQ";
  UpgradeAnswers answers;
  answers.onlyCurrent = [&rt](const std::string& q) { return forms::msgYesNo(rt, q); };
  // Going on after an error is asked with the No-default box.
  answers.goOnAfterError = [&rt](const std::string& q) { return forms::msgNoYes(rt, q); };
  // The program's upgrade list is copied in order, and upgradeFolder relies on that order.
  std::vector<std::string> versions(upgradeList().begin(), upgradeList().end());
  upgradeArchives(rt, versions, variable(rt, "CODAZ"), variable(rt, "CODAN"), launcher ? 0x57 : 0x17, answers);
}

}  // namespace kob::archives
