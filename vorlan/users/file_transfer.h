// The FTP transfers of company backups, with a progress gauge and the error
// message: FTPUPLOAD(local file, server, remote path, user, password, size),
// FTPGETDIR(server, remote path, user, password, mask) -> {{name, size}, ...},
// FTPDOWNLOAD(server, remote path, user, password, local file, size, remote
// name), FTPMSGERR(server, last reply, socket error, connected). The
// sessions are logged to FTPu.log, FTPg.log and FTPd.log of the log folder,
// without the password.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/ftp_client.h"

namespace kob {
class Runtime;
}

namespace kob::users {

// The gauge's text: done × 100 ÷ size, 3 wide, then " %"; "  0 %" for a size of 0.
std::string gaugeText(uint64_t done, uint64_t size);
// The text FTPMSGERR shows.
std::string ftpErrorText(std::string_view server, const net::FtpFailure& failure);

bool ftpUpload(Runtime& rt, const std::string& localFile, const net::FtpLogin& login, const std::string& remotePath,
               uint64_t size);
// Empty when the listing failed (the error shown) or nothing matched; the
// listing's lines left out for a size that is no number go to `skipped`.
std::vector<net::FtpEntry> ftpGetDir(Runtime& rt, const net::FtpLogin& login, const std::string& remotePath,
                                     const std::string& mask, std::vector<std::string>* skipped = nullptr);
bool ftpDownload(Runtime& rt, const net::FtpLogin& login, const std::string& remotePath, const std::string& localFile,
                 uint64_t size, const std::string& remoteName);

void registerFileTransferFunctions(Runtime& rt);

}  // namespace kob::users
