// ZIPAZ(prefix): the backup of the current company's year into the archive
// folder (form "pkcopy"), with nobody else at work and right 15, then on
// request (the question defaults to No) a copy on the FTP server of the
// installation's settings (FTPSERVER, FTPUSER, FTPPASSWORD, FTPROOT); at the
// end a box gives the archive's full path. An archive that cannot be written
// is reported and nothing is uploaded.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/net/ftp_client.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct BackupRequest {
  std::string prefix;
  std::string companyFolder;
  std::string archiveFolder;
  std::string company, year, user;
  bool attachments = false;
};

// Writes the archive (the folder made first); its path in `*zipPath`.
common::Outcome writeBackup(const BackupRequest& req, const std::string& password, std::string* zipPath);

bool zipAz(Runtime& rt, const std::string& prefix);

// The archive folder: private DDRIVE when set, else the data root's "BackUp"
// (the company folder's parent when there is no application object).
std::string archiveFolder(Runtime& rt);
// The FTP server of the backups and the company's folder on it.
net::FtpLogin backupServer(Runtime& rt);
std::string remoteBackupFolder(Runtime& rt, const std::string& companyFolder);

}  // namespace kob::archives
