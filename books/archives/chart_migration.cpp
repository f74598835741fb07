// The chart migration on work copies swapped into the destination.
#include "books/archives/chart_migration.h"

#include <unistd.h>

#include <filesystem>

#include "books/archives/chart_links.h"
#include "books/archives/company_copy.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_open.h"

namespace kob::archives {

namespace {

namespace fs = std::filesystem;

// The three migrated tables. This order drives the copy, the open, the close and migratedFiles.
constexpr const char* kTables[] = {"mov", "ana", "tab"};

// For example "mov" gives the alias "movmig", so the work copies do not clash with areas open
// under the plain names.
std::string alias(const char* table) { return std::string(table) + "mig"; }
// "tab" is opened with the definition "tabe", and the other tables with their own names.
const char* definition(const char* table) { return std::string_view(table) == "tab" ? "tabe" : table; }

bool readLinks(Runtime& rt, const MigrationRequest& req, ChartLinks& links) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // Opens the source company's chart under the alias "pdcmig". If it cannot be opened, no links
  // are read.
  if (!data::getAreaAlias(rt, "pdc", "pdcmig", req.sourceFolder + "/", "pdc" + req.sourceCode, false, true)) return false;
  dbf::WorkArea* pdc = areas.find("pdcmig");
  // Each record links CODICE to CODFIN. Records with a blank CODFIN are dropped by add().
  for (pdc->goTop(); !pdc->eof(); pdc->skip(1)) links.add(std::string(pdc->text("CODICE")), std::string(pdc->text("CODFIN")));
  areas.close(pdc->number());
  return true;
}

// The current company's three tables copied into `work` under the destination's code.
bool copyIn(const MigrationRequest& req, const fs::path& work) {
  std::error_code ec;
  for (const char* t : kTables) {
    // The source file is found whatever the case of its name. It is copied under the destination's
    // code, so with source "001" and destination "002", mov001.dbf becomes work/mov002.dbf.
    const std::string found = fileInFolder(req.sourceFolder, t + req.sourceCode + ".dbf");
    if (found.empty()) return false;
    // Without an overwrite option, copy_file fails on an existing target. workFolder() empties the
    // folder beforehand.
    fs::copy_file(fs::path(req.sourceFolder) / found, work / (t + req.destCode + ".dbf"), ec);
    if (ec) return false;
  }
  return true;
}

bool openWork(Runtime& rt, const MigrationRequest& req, const fs::path& work) {
  for (const char* t : kTables)
    if (!data::getAreaAlias(rt, definition(t), alias(t), work.string() + "/", t + req.destCode, true, true)) return false;
  return true;
}

void closeWork(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  for (const char* t : kTables)
    if (dbf::WorkArea* a = areas.find(alias(t))) areas.close(a->number());
}

std::string missingText(const std::set<std::string>& missing) {
  std::string out;
  // One line per missing code, in the set's sorted order.
  for (const std::string& code : missing) out += (out.empty() ? "" : "\n") + ("Manca aggancio codice " + code);
  return out;
}

// Moves the translated tables over the destination's (each old one kept
// aside until all are in); the indexes of the destination go.
common::Outcome swapIn(const MigrationRequest& req, const fs::path& work, const fs::path& aside) {
  std::vector<std::string> moved, kept;
  std::error_code ec;
  // For each file, the destination's old file is moved aside, then the new one is moved in under
  // the old file's exact name.
  for (const std::string& n : migratedFiles(req.destCode)) {
    const std::string old = fileInFolder(req.destFolder, n);
    if (!old.empty()) {
      fs::rename(fs::path(req.destFolder) / old, aside / n, ec);
      // Breaking leaves ec set, which sends control to the rollback below.
      if (ec) break;
      kept.push_back(old);
    }
    fs::rename(work / n, fs::path(req.destFolder) / (old.empty() ? n : old), ec);
    if (ec) break;
    moved.push_back(old.empty() ? n : old);
  }
  if (!ec) {
    for (const char* t : kTables) {
      const std::string index = fileInFolder(req.destFolder, t + req.destCode + ".cdx");
      // The three tables' indexes are deleted, so they are rebuilt from the new tables.
      if (!index.empty()) fs::remove(fs::path(req.destFolder) / index, ec);
    }
    return common::Outcome::done();
  }
  // The first error's text is saved before the rollback renames overwrite ec.
  const std::string why = ec.message();
  // The rollback first moves the files already moved in back into the work folder, then puts the
  // kept originals back.
  for (const std::string& n : moved) fs::rename(fs::path(req.destFolder) / n, work / lowerAscii(n), ec);
  for (const std::string& n : kept) fs::rename(aside / lowerAscii(n), fs::path(req.destFolder) / n, ec);
  return common::Outcome::refused("Impossibile sostituire gli archivi di destinazione: " + why);
}

fs::path workFolder(const MigrationRequest& req, const char* what) {
  const fs::path dest = fs::path(req.destFolder).lexically_normal();
  // A hidden sibling of the destination: /data/az002 with what "migrazione" and process id 4242
  // gives /data/.az002.migrazione.4242. It is removed and recreated so a leftover folder starts
  // empty.
  fs::path p = dest.parent_path() / ("." + dest.filename().string() + "." + what + "." + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
  return p;
}

MigrationResult translated(Runtime& rt, const MigrationRequest& req, const fs::path& work) {
  MigrationResult r;
  ChartLinks links;
  // Short-circuits at the first failure. closeWork then closes whatever areas were opened.
  if (!readLinks(rt, req, links) || !copyIn(req, work) || !openWork(rt, req, work)) {
    closeWork(rt);
    r.failed = true;
    r.message = "Impossibile aprire gli archivi da trasferire.";
    return r;
  }
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& mov = *areas.find(alias("mov"));
  dbf::WorkArea& ana = *areas.find(alias("ana"));
  dbf::WorkArea& tab = *areas.find(alias("tab"));
  std::set<std::string> missing;
  // Every link is checked before anything is written, so the copies are translated only when
  // nothing is missing.
  links.check(mov, ana, tab, missing);
  if (missing.empty()) links.translate(mov, ana, tab, r.warnings);
  closeWork(rt);
  // Missing links fail the migration and list the codes. The untranslated copies are removed by
  // the caller.
  if (!missing.empty()) {
    r.failed = true;
    r.message = missingText(missing);
  }
  return r;
}

}  // namespace

std::vector<std::string> migratedFiles(const std::string& code) {
  std::vector<std::string> out;
  // For example, "002" gives mov002.dbf, ana002.dbf and tab002.dbf.
  for (const char* t : kTables) out.push_back(t + code + ".dbf");
  return out;
}

MigrationResult migrateChart(Runtime& rt, const MigrationRequest& req) {
  const fs::path work = workFolder(req, "migrazione");
  const fs::path aside = workFolder(req, "precedente");
  MigrationResult r = translated(rt, req, work);
  if (r.ok()) {
    common::Outcome swapped = swapIn(req, work, aside);
    // A failed swap replaces the outcome, and the warnings are kept.
    if (!swapped.ok()) static_cast<common::Outcome&>(r) = swapped;
  }
  std::error_code ec;
  // Both work folders are removed whether the migration succeeded or not.
  fs::remove_all(work, ec);
  fs::remove_all(aside, ec);
  // On success the message is only the framed notice. On failure the earlier message comes first,
  // and "non" is added to the notice.
  r.message = (r.ok() ? std::string() : r.message + "\n") + "\xA7\xA7" "ATTENZIONE: il trasferimento " +
              (r.ok() ? "" : "non") + " ha avuto esito positivo\xA7\xA7";
  return r;
}

}  // namespace kob::archives
