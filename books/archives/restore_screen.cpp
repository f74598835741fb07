// The restore screens.
#include "books/archives/restore_screen.h"

#include <algorithm>
#include <filesystem>

#include "books/archives/backup_screen.h"
#include "books/archives/company_restore.h"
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
#include "vorlan/users/user_login.h"
#include "vorlan/users/file_transfer.h"
#include "vorlan/users/user_presence.h"

namespace kob::archives {

namespace {

constexpr const char* kRestorePrefix = "kob";

RestoreTarget currentTarget(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  return {rt.settings().defaultPath, kRestorePrefix, trimmed(v.text("CODAZ")), trimmed(v.text("CODAN"))};
}

bool mayRestore(Runtime& rt) {
  if (users::iAmAlone(rt) && users::okUte(rt, 15)) return true;
  forms::msgStop(rt, "Recupero archivi consentito\nsolo al gestore del sistema.\nConsultare l'assistenza tecnica.");
  return false;
}

}  // namespace

bool restoreShown(Runtime& rt, const std::string& zipPath) {
  rt.service<dbf::WorkAreas>().closeAll();
  common::Outcome o;
  {
    forms::WaitWindow w(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Recupero archivi compressi in corso\xA7\xA7");
    o = restoreArchive(rt, zipPath, currentTarget(rt), backupPassword(rt));
  }
  if (!o.ok()) common::tell(rt, o);
  return o.ok();
}

bool unzipAz(Runtime& rt) {
  if (!mayRestore(rt)) return false;
  auto chosen = forms::chooseFile(rt, {"Scegli il file da recuperare", archiveFolder(rt), "zip"});
  const bool restored = chosen && restoreShown(rt, *chosen);
  rt.service<dbf::WorkAreas>().closeAll();
  return restored;
}

bool restoreFromFtp(Runtime& rt, const std::string& prefix) {
  if (!mayRestore(rt)) return false;
  const RestoreTarget t = currentTarget(rt);
  const net::FtpLogin login = backupServer(rt);
  const std::string remote = remoteBackupFolder(rt, t.companyFolder);
  std::vector<std::string> names;
  for (const net::FtpEntry& e : users::ftpGetDir(rt, login, remote, lowerAscii(prefix) + "_" + t.company + "_" + t.year + "_*.zip"))
    names.push_back(e.name);
  if (names.empty()) {
    forms::msgInfo(rt, "Non trovati file di backup\nper l'azienda corrente");
    return false;
  }
  std::sort(names.rbegin(), names.rend());
  forms::PickOptions opts;
  opts.header = "Ripristino archivi dal cloud|File e data di backup";
  const int chosen = forms::ArrayPickList(rt, names, opts).run();
  if (chosen <= 0) return false;
  std::string folder = data::appMember(rt, "cExePath");
  if (folder.empty()) folder = archiveFolder(rt);
  if (folder.back() != '/') folder += '/';
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::string local = folder + "remote.zip";
  const std::string& name = names[static_cast<size_t>(chosen - 1)];
  if (!users::ftpDownload(rt, login, remote, local, 0, name)) return false;
  // The download keeps the archive's own name, which tells its company and year.
  const std::string named = folder + name;
  std::error_code ec;
  std::filesystem::rename(local, named, ec);
  const bool restored = !ec && restoreShown(rt, named);
  std::filesystem::remove(ec ? local : named, ec);
  return restored;
}

}  // namespace kob::archives
