// The table-group copy between company folders.
#include "books/archives/company_copy.h"

#include <unistd.h>

#include <filesystem>

#include "platform/core/text.h"

namespace kob::archives {

namespace {

namespace fs = std::filesystem;

// Built once, in check-list order. "Tabelle" comes first, and the copy screen reads element 0 as
// the tables group.
const std::vector<CopyGroup>& baseGroups() {
  static const std::vector<CopyGroup> groups = {
      {"Tabelle", true, "tab", false},
      {"Causali", true, "cau", false},
      {"Piano dei conti", true, "pdc", false},
      {"Anagrafiche cli./for.", false, "ana", false},
      {"Movimenti", false, "mov", false},
      {"Progressivi", false, "prg", false},
      {"Riclassificazioni", false, "rcl", false},
      {"IVA Annuale", false, "iva", false},
      {"Intermediari", false, "studio", false},
      {"Deleghe F24", false, "f24", false},
      {"File allegati", false, "all", true},
      {"Cespiti", false, "csp", false},
      {"Ammortamenti", false, "sfa", false},
      {"Fatture elettroniche", false, "fel", true},
      {"Ordini e bolle elettronici", false, "boe", true},
      {"Comunicazioni periodiche IVA", false, "liq", true},
      {"Nota integrativa", false, "nix", true},
      {"Dati importazione e/c", false, "ecd", true},
      {"Campi personalizzati", true, "pan", false},
  };
  return groups;
}

const std::vector<CopyGroup>& warehouseGroups() {
  static const std::vector<CopyGroup> groups = {
      {"Articoli", true, "art", false},
      {"Movimenti di magazzino", false, "mag", false},
      {"Lotti", true, "lot", false},
      {"Dati commerciali", true, "afa", false},
      {"Causali magazzino", true, "cam", false},
      {"Dati di trasporto", true, "trs", false},
  };
  return groups;
}

// The tick of the first group with this prefix, or false when no group has it.
bool ticked(const std::vector<CopyGroup>& groups, std::string_view prefix) {
  for (const CopyGroup& g : groups)
    if (g.prefix == prefix) return g.ticked;
  return false;
}

// Copies `from` to `to` through a temporary file beside `to`.
bool copyFile(const fs::path& from, const fs::path& to) {
  // A hidden temporary file in the same folder with the process id, e.g. /d/tab002.dbf becomes
  // /d/.tab002.dbf.copia.4242. Because it sits in the same folder, the rename replaces the target
  // in one step.
  const fs::path part = to.parent_path() / ("." + to.filename().string() + ".copia." + std::to_string(getpid()));
  std::error_code ec;
  // overwrite_existing lets a leftover temporary file from an earlier run be replaced.
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(part, to, ec);
  if (!ec) return true;
  // On any failure the temporary file is removed and the target stays as it was.
  fs::remove(part, ec);
  return false;
}

void removeIndex(const fs::path& folder, const std::string& stem) {
  // For example, the stem "tab002" finds tab002.cdx whatever its case.
  const std::string found = fileInFolder(folder.string(), stem + ".cdx");
  std::error_code ec;
  if (!found.empty()) fs::remove(folder / found, ec);
}

// Copies one file of the group (the table or its memo); a missing source is no failure.
void copyOne(const fs::path& from, const fs::path& to, const std::string& name, const std::string& target,
             CopyResult& r) {
  const std::string found = fileInFolder(from.string(), name);
  if (found.empty()) return;
  // Writing over an existing file under its own case keeps a second file, differing only in case,
  // from appearing.
  const std::string existing = fileInFolder(to.string(), target);
  if (copyFile(from / found, to / (existing.empty() ? target : existing)))
    ++r.copied;
  else
    r.notCopied.push_back(found);
}

}  // namespace

std::vector<CopyGroup> copyGroups(bool warehouse) {
  std::vector<CopyGroup> out = baseGroups();
  // The warehouse groups come after the base groups.
  if (warehouse) out.insert(out.end(), warehouseGroups().begin(), warehouseGroups().end());
  return out;
}

std::vector<CopyGroup> tiedGroups(std::vector<CopyGroup> groups) {
  // Ticking either asset group ticks both. When neither is ticked, both stay unticked.
  const bool assets = ticked(groups, "csp") || ticked(groups, "sfa");
  for (CopyGroup& g : groups)
    if (g.prefix == "csp" || g.prefix == "sfa") g.ticked = assets;
  if (ticked(groups, "ecd")) {
    // These unlabeled rows are added after all the other groups, ticked and without memo.
    groups.push_back({"", true, "ecr", false});
    groups.push_back({"", true, "ecc", false});
  }
  return groups;
}

std::string groupFile(const CopyGroup& g, const CopySide& side, const char* extension) {
  // For example, prefix "iva" with year "2024" gives "iva2024.dbf", and "tab" with code "999"
  // gives "tab999.dbf".
  const bool byYear = g.prefix == "iva" || g.prefix == "f24";
  return g.prefix + (byYear ? side.year : side.code) + extension;
}

std::string fileInFolder(const std::string& folder, const std::string& name) {
  std::error_code ec;
  // The exact name is tried first. Otherwise the folder is scanned ignoring case. If the folder
  // cannot be read, the loop does nothing and "" is returned.
  if (fs::is_regular_file(fs::path(folder) / name, ec)) return name;
  const std::string wanted = lowerAscii(name);
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (lowerAscii(e.path().filename().string()) == wanted && e.is_regular_file(ec)) return e.path().filename().string();
  return {};
}

CopyResult copyTables(const std::vector<CopyGroup>& groups, const CopySide& from, const CopySide& to) {
  CopyResult r;
  std::error_code ec;
  // Creating and then testing lets an already existing folder pass.
  fs::create_directories(to.folder, ec);
  if (!fs::is_directory(to.folder, ec)) {
    r.failed = true;
    r.message = "Impossibile creare la cartella destinazione";
    r.title = "COPIA AZIENDA";
    return r;
  }
  for (const CopyGroup& g : groups) {
    if (!g.ticked) continue;
    copyOne(from.folder, to.folder, groupFile(g, from, ".dbf"), groupFile(g, to, ".dbf"), r);
    if (g.memo) copyOne(from.folder, to.folder, groupFile(g, from, ".fpt"), groupFile(g, to, ".fpt"), r);
    // The index of every ticked group is deleted, even when the source lacked the table.
    removeIndex(to.folder, groupFile(g, to, ""));
  }
  r.title = "COPIA AZIENDA";
  // Success only when no existing file failed to copy. Missing sources count as neither copied nor
  // failed.
  if (r.notCopied.empty()) {
    r.message = "Copia archivi correttamente effettuata";
    return r;
  }
  r.failed = true;
  r.message = "Copia archivi non completa.\nFile non copiati:";
  for (const std::string& n : r.notCopied) r.message += "\n" + n;
  return r;
}

}  // namespace kob::archives
