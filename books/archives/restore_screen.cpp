// The restore screens.
#include "books/archives/restore_screen.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "books/archives/backup_screen.h"
#include "books/archives/company_restore.h"
#include "books/archives/restore_swap.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/users/backup_password.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/file_transfer.h"
#include "vorlan/users/user_presence.h"

namespace kob::archives {

namespace {

constexpr const char* kRestorePrefix = "kob";

// Built from the default path, the restore prefix and the trimmed session variables CODAZ and
// CODAN.
RestoreTarget currentTarget(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  return {rt.settings().defaultPath, kRestorePrefix, trimmed(v.text("CODAZ")), trimmed(v.text("CODAN"))};
}

// The lines of the server's listing that could not be read, named.
void tellSkipped(Runtime& rt, const std::vector<std::string>& skipped) {
  std::string text = "Righe dell'elenco del server ignorate (dimensione non valida):";
  // Shows at most five lines, each cut to 100 bytes, then a count of the rest. With 8 skipped
  // lines the box lists 5 and ends "... e altre 3".
  const size_t shown = std::min<size_t>(skipped.size(), 5);
  for (size_t i = 0; i < shown; ++i) {
    std::string line = skipped[i].substr(0, 100);
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 32) c = '?';  // a server's bytes, not the screen's controls
    text += "\n" + line;
  }
  if (skipped.size() > shown) text += "\n... e altre " + std::to_string(skipped.size() - shown);
  forms::msgInfo(rt, text, "ATTENZIONE");
}

bool mayRestore(Runtime& rt) {
  // Both conditions must hold. Failing either one shows the same stop message.
  if (users::iAmAlone(rt) && users::okUte(rt, 15)) return true;
  forms::msgStop(rt, "Recupero archivi consentito\nsolo al gestore del sistema.\nConsultare l'assistenza tecnica.");
  return false;
}

}  // namespace

bool restoreShown(Runtime& rt, const std::string& zipPath) {
  // Closes every work area first, so no table of the company is open while its files are swapped.
  rt.service<dbf::WorkAreas>().closeAll();
  const RestoreTarget target = currentTarget(rt);
  // An earlier interrupted restore is finished or undone before this one. When the recovery is
  // Busy or Failed, no restore starts.
  if (!tellInterruptedRestore(rt, target.companyFolder)) return false;
  common::Outcome o;
  {
    // The wait window closes at the end of the block, before the outcome is told.
    forms::WaitWindow w(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Recupero archivi compressi in corso\xA7\xA7");
    o = restoreArchive(rt, zipPath, target, users::backupPassword(rt),
                       [&](const std::string& question) { return forms::msgNoYes(rt, question); });
  }
  // A failure is always told. A success is told only when untold() says its message still has to
  // be shown.
  if (!o.ok() || o.untold()) common::tell(rt, o);
  return o.ok();
}

bool tellInterruptedRestore(Runtime& rt, const std::string& companyFolder) {
  const RestoreRecovery r = finishInterruptedRestore(companyFolder);
  if (r.kind == RestoreRecovery::Kind::Nothing) return true;
  if (r.mayOpen())
    forms::msgInfo(rt, r.message, "Ripristino archivi");
  else
    forms::msgStop(rt, r.message, "ERRORE");
  return r.mayOpen();
}

bool unzipAz(Runtime& rt) {
  if (!mayRestore(rt)) return false;
  auto chosen = forms::chooseFile(rt, {"Scegli il file da recuperare", archiveFolder(rt), "zip"});
  // Esc in the chooser gives no path, so nothing is restored. Work areas are closed afterwards
  // either way.
  const bool restored = chosen && restoreShown(rt, *chosen);
  rt.service<dbf::WorkAreas>().closeAll();
  return restored;
}

bool restoreFromFtp(Runtime& rt, const std::string& prefix) {
  if (!mayRestore(rt)) return false;
  const RestoreTarget t = currentTarget(rt);
  const net::FtpLogin login = backupServer(rt);
  const std::string remote = remoteBackupFolder(rt, t.companyFolder);
  std::vector<std::string> names, skipped;
  std::map<std::string, uint64_t> sizes;
  for (const net::FtpEntry& e :
       users::ftpGetDir(rt, login, remote, lowerAscii(prefix) + "_" + t.company + "_" + t.year + "_*.zip", &skipped)) {
    names.push_back(e.name);
    sizes[e.name] = e.size;
  }
  if (!skipped.empty()) tellSkipped(rt, skipped);
  if (names.empty()) {
    forms::msgInfo(rt, "Non trovati file di backup\nper l'azienda corrente");
    return false;
  }
  // Names are sorted in descending order before being shown. The position chosen below indexes
  // this sorted vector.
  std::sort(names.rbegin(), names.rend());
  forms::PickOptions opts;
  opts.header = "Ripristino archivi dal cloud|File e data di backup";
  const int chosen = forms::ArrayPickList(rt, names, opts).run();
  // The list returns a 1-based position, 0 or less on Esc. Position 1 is names[0].
  if (chosen <= 0) return false;
  std::string folder = data::appMember(rt, "cExePath");
  // Uses the program folder, or the archive folder when cExePath is empty. A failure to create the
  // folder is not checked here.
  if (folder.empty()) folder = archiveFolder(rt);
  if (folder.back() != '/') folder += '/';
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::string local = folder + "remote.zip";
  const std::string& name = names[static_cast<size_t>(chosen - 1)];
  const uint64_t size = sizes[name];
  // The size comes from the listing and is checked before any transfer. Megabytes are shown by
  // shifting out 20 bits: 524288000 bytes shows as 500.
  if (size > net::kMaxDownloadBytes) {
    forms::msgStop(rt, "Il file " + name + " (" + std::to_string(size >> 20) + " MB) supera il limite di " +
                           std::to_string(net::kMaxDownloadBytes >> 20) + " MB per lo scarico dal server:\nnon viene scaricato.",
                   "ERRORE");
    return false;
  }
  if (!users::ftpDownload(rt, login, remote, local, size, name)) return false;
  // The download keeps the archive's own name, which tells its company and year.
  const std::string named = folder + name;
  std::error_code ec;
  // When the rename fails, nothing is restored and "remote.zip" is removed. Otherwise the renamed
  // archive is removed after the restore, whatever its outcome.
  std::filesystem::rename(local, named, ec);
  const bool restored = !ec && restoreShown(rt, named);
  std::filesystem::remove(ec ? local : named, ec);
  return restored;
}

}  // namespace kob::archives
