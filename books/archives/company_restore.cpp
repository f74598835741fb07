// Restore through a checked hidden folder and a marked swap.
#include "books/archives/company_restore.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "books/archives/backup_entries.h"
#include "books/archives/restore_checks.h"
#include "books/archives/restore_swap.h"
#include "books/archives/zip_store.h"
#include "platform/core/text.h"

namespace kob::archives {

namespace {

namespace fs = std::filesystem;
using common::Outcome;

// For example, name "ALFA" with VAT "123" gives "ALFA (P.IVA 123)". An empty VAT gives the name
// alone.
std::string cardText(const CompanyCard& c) { return c.name + (c.vat.empty() ? std::string() : " (P.IVA " + c.vat + ")"); }

// The company's files the restore replaces: every backup file, the
// attachments' only when the archive brings its own.
std::vector<std::string> outgoingFiles(const fs::path& company, const std::vector<std::string>& incoming) {
  // The archive carries attachments when some entry counts as a backup entry only once attachments
  // are included.
  const bool attachments = std::any_of(incoming.begin(), incoming.end(), [](const std::string& n) {
    return !isBackupEntry(n, false) && isBackupEntry(n, true);
  });
  return backupEntries(company.string(), attachments);
}

// Another firm's archive goes on only on the user's Yes.
Outcome acceptFirm(Runtime& rt, const RestoredCompany& restored, const fs::path& company, const RestoreTarget& t,
                   const common::Confirm& ask) {
  // The current company's card comes from its tab file. A missing card on either side, or the same
  // firm, lets the restore go on.
  const auto current = readCompanyCard(rt, (company / ("tab" + t.company + ".dbf")).string());
  if (!current || !restored.card || !otherFirm(*restored.card, *current)) return Outcome::done();
  // Without a callback, or on a No, another firm's archive is refused.
  if (ask && ask(otherFirmQuestion(cardText(*restored.card), cardText(*current)))) return Outcome::done();
  return Outcome::refused("Ripristino annullato: il file compresso contiene gli archivi della ditta\n" +
                          cardText(*restored.card) + ",\nnon di " + cardText(*current) + ".\nGli archivi non sono stati modificati.");
}

Outcome extractAndSwap(Runtime& rt, const std::string& zipPath, const fs::path& company, const RestoreTarget& t,
                       const std::string& password, const common::Confirm& ask) {
  std::string why;
  // An empty path means the folder could not be made, and `why` holds the reason.
  const fs::path fresh = restoreWorkFolder(company, "ripristino", &why);
  if (fresh.empty()) return Outcome::refused(why);
  ExtractResult x = extractArchive(zipPath, fresh.string(), password);
  // A failed extraction returns its outcome part as it is.
  if (!x.ok()) return x;
  RestoredCompany checked = checkRestoredCompany(rt, fresh.string(), x.names, t.company, t.year);
  if (!checked.ok()) return checked;
  // The user is asked only after the archive has passed its content checks.
  if (Outcome o = acceptFirm(rt, checked, company, t, ask); !o.ok()) return o;
  // The aside folder is made only once every check has passed.
  const fs::path aside = restoreWorkFolder(company, "precedente", &why);
  if (aside.empty()) return Outcome::refused(why);
  return swapIntoCompany(company, fresh, aside, x.names, outgoingFiles(company, x.names));
}

// The work folders of a restore that ended before its marker.
void removeUnmarkedWork(const fs::path& company) {
  std::error_code ec;
  // With a marker present, an interrupted swap still needs both folders.
  if (fs::exists(restoreMarkerPath(company), ec)) return;  // the next opener needs them
  // Each folder is this process's hidden sibling, e.g. /data/az001 gives
  // /data/.az001.ripristino.4242.
  for (const char* what : {"ripristino", "precedente"})
    fs::remove_all(company.parent_path() / ("." + company.filename().string() + "." + what + "." + std::to_string(::getpid())), ec);
}

}  // namespace

std::string otherFirmQuestion(const std::string& archived, const std::string& current) {
  return "Il file compresso contiene gli archivi di un'altra ditta:\n" + archived + "\nal posto di\n" + current +
         "\nRipristinare comunque?";
}

Outcome restoreArchive(Runtime& rt, const std::string& zipPath, const RestoreTarget& target, const std::string& password,
                       const common::Confirm& otherFirm) {
  // The archive's file name is checked before anything is touched.
  if (!archiveOf(fs::path(zipPath).filename().string(), target.prefix, target.company, target.year))
    return Outcome::refused("Il file " + fs::path(zipPath).filename().string() + "\nnon \xE8 un salvataggio della ditta " +
                            target.company + " per l'anno " + target.year + ".");
  fs::path company = fs::path(target.companyFolder).lexically_normal();
  // A trailing slash leaves an empty filename, so "/data/az001/" becomes "/data/az001".
  if (company.filename().empty()) company = company.parent_path();
  // A restore left half done is finished or put back first. If the company may not be opened, this
  // restore is refused.
  if (RestoreRecovery r = finishInterruptedRestore(company); !r.mayOpen()) return Outcome::refused(r.message);
  // The lock lasts until the function returns. Another workstation restoring the same company is
  // refused.
  RestoreLock lock(company);
  if (!lock.held())
    return Outcome::refused("Ripristino degli archivi della ditta gi\xE0 in corso su un altro posto di lavoro.");
  Outcome o = extractAndSwap(rt, zipPath, company, target, password, otherFirm);
  // Cleanup runs after both success and failure.
  removeUnmarkedWork(company);
  return o;
}

}  // namespace kob::archives
