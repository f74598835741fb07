// FtpClient: file transfers with an FTP server through libcurl, in passive
// mode. The server, the user and the password are given to libcurl as
// separate options: they are never part of an address, and the password is
// never written to the session log (its command is logged as "PASS ****").
//
//   FtpClient ftp({"ftp.example.org:21", "user@firm", "secret"}, "/var/log/kob/FTPu.log");
//   if (!ftp.upload("/tmp/backup.zip", "backups/2024", onProgress)) show(ftp.failure());
//
// A remote folder path is a list of segments separated by "/"; each segment
// is entered in turn. An upload creates the segments it cannot enter; a
// listing or a download stops at the first that fails.
//
// A download stops, and its part file goes, once it passes the client's cap
// (kMaxDownloadBytes unless given: a fixed limit, not a setting); a local
// write that fails is told apart from the server's failure, a full disk
// with its folder. A listing line whose size is not a number is skipped and
// kept in skippedLines().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kob::net {

struct FtpLogin {
  std::string server;  // host, or host:port
  std::string user;
  std::string password;
};

// Why the last operation failed.
struct FtpFailure {
  bool connected = false;    // the server answered at all
  std::string lastReply;     // the server's last reply line ("550 No such file or directory.")
  std::string socketError;   // the connection's error, when there was one
  std::string localError;    // Italian: what failed on this computer (full disk, cap passed)
};

// The largest file a download takes: 2 GiB.
inline constexpr uint64_t kMaxDownloadBytes = 2ull << 30;

struct FtpEntry {
  std::string name;
  uint64_t size = 0;
};

class FtpClient {
 public:
  // Bytes moved so far; called while a transfer runs.
  using Progress = std::function<void(uint64_t done)>;

  FtpClient(FtpLogin login, std::string logFile, long connectTimeoutMs = 20000,
            uint64_t maxDownloadBytes = kMaxDownloadBytes);

  bool upload(const std::string& localFile, const std::string& remoteFolder, const Progress& progress);
  bool download(const std::string& remoteFolder, const std::string& remoteName, const std::string& localFile,
                const Progress& progress);
  // The files of the folder whose name matches `mask` ("*" and "?", any
  // case), name and size each; empty on failure (see failed()).
  std::vector<FtpEntry> list(const std::string& remoteFolder, const std::string& mask);

  bool failed() const { return failed_; }
  // The lines of the last listing that were left out for a size that is no number.
  const std::vector<std::string>& skippedLines() const { return skipped_; }
  const FtpFailure& failure() const { return failure_; }

  struct Run;  // one operation's state, for libcurl's callbacks

 private:
  bool perform(Run& run);
  std::string folderUrl(const std::string& remoteFolder, bool* valid) const;

  FtpLogin login_;
  std::string logFile_;
  long connectTimeoutMs_;
  uint64_t maxDownloadBytes_;
  std::vector<std::string> skipped_;
  bool failed_ = false;
  FtpFailure failure_;
};

// Whether `name` matches the mask ("*" any run, "?" one character), any case.
bool maskMatches(const std::string& mask, const std::string& name);
// The entries of a Unix-style LIST answer (name, size), directories left out;
// a file line whose size is not a whole number that fits is left out and,
// when `skipped` is given, added to it.
std::vector<FtpEntry> parseListing(const std::string& answer, std::vector<std::string>* skipped = nullptr);
// The text of a local write that failed (errno `err`) in `folder`: "Disco
// pieno nella cartella ..." for a full disk.
std::string localWriteText(int err, const std::string& folder);

}  // namespace kob::net
