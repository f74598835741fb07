// The backup screen and its optional copy on the FTP server.
#include "books/archives/backup_screen.h"

#include <filesystem>

#include "books/archives/backup_entries.h"
#include "books/archives/clock_text.h"
#include "books/archives/zip_store.h"
#include "books/common/outcome_box.h"
#include "books/company/company_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/backup_password.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/file_transfer.h"
#include "vorlan/users/user_presence.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"

namespace kob::archives {

namespace {

// Returns a setting from the configuration as trimmed text, or "" when it is missing or not text.
std::string setting(Runtime& rt, const char* name) {
  auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.asText()) : std::string();
}

}  // namespace

net::FtpLogin backupServer(Runtime& rt) {
  return {setting(rt, "FTPSERVER"), setting(rt, "FTPUSER"), setting(rt, "FTPPASSWORD")};
}

std::string remoteBackupFolder(Runtime& rt, const std::string& companyFolder) {
  // Example: FTPROOT "/r" with company folder "/dati/2024/ABC" gives "/r/dati/BackupFtp/abc".
  return setting(rt, "FTPROOT") + "/dati/BackupFtp/" + lowerAscii(std::filesystem::path(companyFolder).filename().string());
}

namespace {

// Gives "" when the user table cannot be opened or has no record for the current user code.
std::string userName(Runtime& rt) {
  auto t = users::UserTable::open(rt);
  if (!t) return {};
  auto rec = t->find(rt.service<users::UserState>().code());
  return rec ? rec->name : std::string();
}



// Form "pkcopy" over the privates DDRIVE and ALLEG; false on Esc.
bool askWhere(Runtime& rt, std::string* folder, bool* attachments) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "pkcopy");
  if (!form) return false;
  PrivateScope scope(rt);
  std::string start = *folder;
  // DDRIVE is padded with spaces to at least 40 characters, so the form field has room to edit.
  start.resize(std::max<size_t>(40, start.size()), ' ');
  scope.declare("DDRIVE", Value::text(start));
  scope.declare("ALLEG", Value::text("N"));
  // On Esc, *folder and *attachments keep their values.
  if (!forms::dataEntry(rt, *form)) return false;
  *folder = trimmed(rt.service<Variables>().text("DDRIVE"));
  *attachments = trimmed(rt.service<Variables>().text("ALLEG")) == "S";
  return true;
}

// The copy on the server is asked for with No as the default answer.
void offerUpload(Runtime& rt, const std::string& zipPath, const std::string& companyFolder) {
  if (!forms::msgNoYes(rt, "Salvo anche su cloud?")) return;
  // The question comes before the login check, so a missing server is reported only to a user who
  // asked for the copy.
  const net::FtpLogin login = backupServer(rt);
  if (login.server.empty()) {
    forms::msgStop(rt, "Server FTP non impostato (impostazione FTPSERVER del file kob.cfg).");
    return;
  }
  std::error_code ec;
  // The archive's size is passed along with the upload.
  const uint64_t size = std::filesystem::file_size(zipPath, ec);
  const bool ok = users::ftpUpload(rt, zipPath, login, remoteBackupFolder(rt, companyFolder), size);
  forms::msgInfo(rt, std::string("Upload su cloud ") + (ok ? " " : "non") + " riuscito");
}

}  // namespace

std::string archiveFolder(Runtime& rt) {
  // A DDRIVE from an earlier pkcopy entry takes priority over the data root.
  std::string folder = trimmed(rt.service<Variables>().text("DDRIVE"));
  if (!folder.empty()) return folder;
  folder = data::appMember(rt, "cDatPath");
  // Example: DDRIVE blank and cDatPath "/dati" gives "/dati/BackUp".
  if (folder.empty()) folder = std::filesystem::path(rt.settings().defaultPath).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "BackUp";
}

common::Outcome writeBackup(const BackupRequest& req, const std::string& password, std::string* zipPath) {
  std::error_code ec;
  std::filesystem::create_directories(req.archiveFolder, ec);
  *zipPath = (std::filesystem::path(req.archiveFolder) /
              archiveName(req.prefix, req.company, req.year, localClock("%Y%m%d"), localClock("%H%M%S"), req.user))
                 .string();
  return writeArchive(*zipPath, req.companyFolder, backupEntries(req.companyFolder, req.attachments), password);
}

bool zipAz(Runtime& rt, const std::string& prefix) {
  Variables& v = rt.service<Variables>();
  BackupRequest req{prefix, rt.settings().defaultPath, archiveFolder(rt), trimmed(v.text("CODAZ")),
                    trimmed(v.text("CODAN")), userName(rt)};
  // Nobody else may be at work and the user needs right 15, both checked before the form is shown.
  if (!users::iAmAlone(rt) || !users::okUte(rt, 15)) return false;
  if (!askWhere(rt, &req.archiveFolder, &req.attachments)) return false;
  if (!std::filesystem::path(req.archiveFolder).is_absolute()) {  // else it would land where the program runs
    forms::msgStop(rt, "Indicare il percorso completo della cartella di destinazione.");
    return false;
  }
  // Tables are closed so their files are not held open while they are compressed.
  rt.service<dbf::WorkAreas>().closeAll();
  std::string zipPath;
  common::Outcome o;
  {
    forms::WaitWindow w(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Copia archivi compressi in corso\xA7\xA7");
    // kLoggaUtente is called with " " before the write and "*" after it, around the compression.
    callIfRegistered(rt, company::names::kLoggaUtente, {Value::text(" ")});
    // Closed again after that call, right before the folder's files are read.
    rt.service<dbf::WorkAreas>().closeAll();
    o = writeBackup(req, users::backupPassword(rt), &zipPath);
    callIfRegistered(rt, company::names::kLoggaUtente, {Value::text("*")});
  }
  // A failed archive is reported and the upload is never offered.
  if (!o.ok()) {
    common::tell(rt, o);
  } else {
    offerUpload(rt, zipPath, req.companyFolder);
    // The path is shown normalised, with "." and ".." parts removed.
    std::string saved = "Copia di sicurezza salvata nel file\n" + std::filesystem::path(zipPath).lexically_normal().string();
    // When the default backup password is in use, the message adds a notice about it.
    if (users::backupPasswordIsDefault(rt))
      saved += "\n\n" + users::defaultBackupPasswordNotice(rt) + "\nImpostarne una propria nel file kob.cfg.";
    forms::msgInfo(rt, saved, "Salvataggio archivi");
  }
  // Tables are closed once more before returning, whatever the outcome.
  rt.service<dbf::WorkAreas>().closeAll();
  return o.ok();
}

}  // namespace kob::archives
