// FtpClient: one libcurl easy handle per operation.
#include "platform/net/ftp_client.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/filesystem.h"
#include <memory>
#include <sstream>

namespace kob::net {

namespace ftp_parts {

// Used through unique_ptr, so each operation's handle is cleaned up on every return path, early
// failures included.
struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace ftp_parts

using ftp_parts::File;

namespace {

// Allows only host characters, a port colon and IPv6 brackets. Characters such as '/', '@' or a
// space make the server invalid, so it cannot add a path or a user part to the URL.
bool validServer(const std::string& server) {
  if (server.empty()) return false;
  for (unsigned char c : server)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != '_' && c != ':' && c != '[' && c != ']') return false;
  return true;
}

// Percent-encodes one segment, so a '/' or space inside it cannot split or break the URL. A failed
// escape gives "".
std::string escapedSegment(CURL* h, const std::string& segment) {
  char* e = curl_easy_escape(h, segment.c_str(), static_cast<int>(segment.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

std::string withoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Appends the whole listing with no cap; returning the full count lets the transfer go on.
size_t collectListing(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}


// The three-digit code that starts a reply, e.g. "550 No such file" gives 550. Text that does not
// start with a digit gives 0.
int replyCode(const std::string& reply) {
  return reply.size() >= 3 && std::isdigit(static_cast<unsigned char>(reply[0])) ? std::stoi(reply.substr(0, 3)) : 0;
}

}  // namespace

// What one operation keeps alive while libcurl runs it.
struct FtpClient::Run {
  // Null when curl_easy_init fails; each operation checks this before using it.
  std::unique_ptr<CURL, ftp_parts::EasyDeleter> easy{curl_easy_init()};
  File log;
  const Progress* progress = nullptr;
  bool upload = false;
  // Filled by debugLine while libcurl runs, then copied into failure_ by perform.
  FtpFailure failure;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  // A download's file, what it has taken, its cap and a failed write's errno.
  FILE* out = nullptr;
  uint64_t taken = 0, cap = 0;
  int writeErrno = 0;
  bool overCap = false;
  CURLcode code = CURLE_OK;
};

namespace {

// Every command and reply of the session to the log, the password masked;
// the last reply kept for the error message.
int debugLine(CURL*, curl_infotype type, char* data, size_t size, void* target) {
  // One call may carry several lines, so they are split and each handled on its own. Masking
  // happens before the log check, so only the masked PASS line is ever written.
  auto* run = static_cast<FtpClient::Run*>(target);
  std::istringstream lines(std::string(data, size));
  for (std::string line; std::getline(lines, line);) {
    line = withoutLineEnd(line);
    if (line.empty()) continue;
    if (type == CURLINFO_HEADER_IN) {
      run->failure.connected = true;
      run->failure.lastReply = line;
    }
    if (type == CURLINFO_HEADER_OUT && line.size() >= 4 && (line.compare(0, 5, "PASS ") == 0 || line == "PASS"))
      line = "PASS ****";
    // Only commands, replies and libcurl's notes go to the log; data and TLS payloads are skipped.
    if (!run->log || (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT && type != CURLINFO_TEXT)) continue;
    const char* mark = type == CURLINFO_HEADER_IN ? "< " : type == CURLINFO_HEADER_OUT ? "> " : "* ";
    std::fprintf(run->log.get(), "%s%s\n", mark, line.c_str());
  }
  return 0;
}

// Refuses the bytes past the cap and keeps a failed write's errno; a short
// count stops the transfer.
size_t writeDownload(char* data, size_t size, size_t count, void* target) {
  auto* run = static_cast<FtpClient::Run*>(target);
  const size_t n = size * count;
  // Checked before writing, so the file never exceeds the cap. Example: cap 10, taken 8, a chunk
  // of 4 gives 12 > 10, and the chunk is refused. Returning 0 makes libcurl abort with a write
  // error, and overCap lets download report the size limit instead.
  if (run->taken + n > run->cap) {
    run->overCap = true;
    return 0;
  }
  errno = 0;
  const size_t put = std::fwrite(data, 1, n, run->out);
  // A short write also stops the transfer. errno is kept, or EIO when fwrite set none.
  if (put != n) run->writeErrno = errno ? errno : EIO;
  run->taken += put;
  return put;
}

// Reports uploaded or downloaded bytes according to run.upload. Returning 0 lets the transfer
// continue.
int progressOf(void* target, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* run = static_cast<FtpClient::Run*>(target);
  if (run->progress && *run->progress) (*run->progress)(static_cast<uint64_t>(run->upload ? ulnow : dlnow));
  return 0;
}

}  // namespace

FtpClient::FtpClient(FtpLogin login, std::string logFile, long connectTimeoutMs, uint64_t maxDownloadBytes)
    : login_(std::move(login)), logFile_(std::move(logFile)), connectTimeoutMs_(connectTimeoutMs),
      maxDownloadBytes_(maxDownloadBytes) {}

std::string FtpClient::folderUrl(const std::string& remoteFolder, bool* valid) const {
  *valid = validServer(login_.server);
  std::string url = "ftp://" + login_.server + "/";
  CURL* h = curl_easy_init();
  std::istringstream segments(remoteFolder);
  for (std::string s; std::getline(segments, s, '/');) {
    if (s.empty()) continue;
    if (s == "." || s == "..") *valid = false;
    url += escapedSegment(h, s) + "/";
  }
  curl_easy_cleanup(h);
  return url;
}

// Options shared by every operation, set on a handle the caller has prepared. The log is opened in
// append mode for this operation and closed when the Run ends. VERBOSE is needed for debugLine to
// receive the session, and NOPROGRESS 0 enables progressOf.
bool FtpClient::perform(Run& run) {
  CURL* h = run.easy.get();
  if (!logFile_.empty()) run.log.reset(std::fopen(logFile_.c_str(), "a"));
  curl_easy_setopt(h, CURLOPT_USERNAME, login_.user.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, login_.password.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_);
  curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, run.errorBuffer);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, debugLine);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &run);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progressOf);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &run);
  const CURLcode code = curl_easy_perform(h);
  run.code = code;
  // Each operation replaces the previous failure. socketError is set only when the server never
  // answered, or when its last reply was not an error (below 400). Example: "550 ..." leaves it
  // empty; a refused connection gives curl's text.
  failed_ = code != CURLE_OK;
  failure_ = run.failure;
  if (failed_ && (!failure_.connected || replyCode(failure_.lastReply) < 400))
    failure_.socketError = run.errorBuffer[0] ? run.errorBuffer : curl_easy_strerror(code);
  return !failed_;
}

// An invalid folder, an unreadable file or a missing handle fails before any connection is made.
// Only the unreadable file gets a message. The remote name is the part of localFile after its last
// '/'.
bool FtpClient::upload(const std::string& localFile, const std::string& remoteFolder, const Progress& progress) {
  Run run;
  bool valid = false;
  std::string url = folderUrl(remoteFolder, &valid);
  File in(std::fopen(localFile.c_str(), "rb"));
  if (!valid || !in || !run.easy) {
    failed_ = true;
    failure_ = {};
    if (!in && valid) failure_.socketError = "file locale non leggibile: " + localFile;
    return false;
  }
  const size_t cut = localFile.find_last_of('/');
  url += escapedSegment(run.easy.get(), cut == std::string::npos ? localFile : localFile.substr(cut + 1));
  // The size is taken by seeking to the end. The rewind lets libcurl read the file from its start.
  std::fseek(in.get(), 0, SEEK_END);
  const long size = std::ftell(in.get());
  std::rewind(in.get());
  CURL* h = run.easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READDATA, in.get());
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  // Creates the remote folders that cannot be entered, then retries entering them.
  curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  run.progress = &progress;
  run.upload = true;
  return perform(run);
}

bool FtpClient::download(const std::string& remoteFolder, const std::string& remoteName, const std::string& localFile,
                         const Progress& progress) {
  Run run;
  bool valid = false;
  std::string url = folderUrl(remoteFolder, &valid);
  // The remote name must be a single path segment.
  if (!valid || !run.easy || remoteName.empty() || remoteName.find('/') != std::string::npos) {
    failed_ = true;
    failure_ = {};
    return false;
  }
  url += escapedSegment(run.easy.get(), remoteName);
  // Data goes to "<localFile>.part" and is renamed only after a complete, error-free transfer, so
  // localFile never holds a partial download.
  const std::string part = localFile + ".part";
  const std::string folder = std::filesystem::path(localFile).parent_path().string();
  errno = 0;
  File out(std::fopen(part.c_str(), "wb"));
  if (!out) {
    failed_ = true;
    failure_ = {};
    failure_.localError = localWriteText(errno, folder) + "\n(file " + localFile + ")";
    return false;
  }
  CURL* h = run.easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeDownload);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &run);
  // Lets libcurl refuse a file whose announced size is over the cap; writeDownload enforces the
  // cap when no size is announced.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxDownloadBytes_));
  run.out = out.get();
  run.cap = maxDownloadBytes_;
  run.progress = &progress;
  bool ok = perform(run);
  errno = 0;
  // Flushing and closing can surface buffered write errors. The first errno recorded is the one
  // kept.
  if (std::fflush(out.get()) != 0 && !run.writeErrno) run.writeErrno = errno ? errno : EIO;
  if (std::fclose(out.release()) != 0 && !run.writeErrno) run.writeErrno = errno ? errno : EIO;
  if (ok && !run.writeErrno && std::rename(part.c_str(), localFile.c_str()) == 0) return true;
  std::remove(part.c_str());
  failed_ = true;
  if (run.writeErrno) failure_.localError = localWriteText(run.writeErrno, folder);
  // The cap message takes precedence over a write error. The limit is shown in MiB, e.g. 2 GiB >>
  // 20 gives 2048.
  if (run.overCap || run.code == CURLE_FILESIZE_EXCEEDED)
    failure_.localError = "Il file " + remoteName + " supera il limite di " + std::to_string(maxDownloadBytes_ >> 20) +
                          " MB per lo scarico dal server:\nscarico interrotto.";
  return false;
}

// An empty mask matches every name. skipped_ is cleared before the transfer, so it is empty after
// a failed listing.
std::vector<FtpEntry> FtpClient::list(const std::string& remoteFolder, const std::string& mask) {
  Run run;
  bool valid = false;
  const std::string url = folderUrl(remoteFolder, &valid);
  if (!valid || !run.easy) {
    failed_ = true;
    failure_ = {};
    return {};
  }
  std::string answer;
  CURL* h = run.easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectListing);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  skipped_.clear();
  if (!perform(run)) return {};
  std::vector<FtpEntry> out;
  for (FtpEntry& e : parseListing(answer, &skipped_))
    if (maskMatches(mask.empty() ? "*" : mask, e.name)) out.push_back(std::move(e));
  return out;
}

// Wildcard matching that backtracks to the last '*' only. `star` holds that '*' and `mark` the
// name position it has consumed up to. Example: "*.txt" against "a.txt": the '*' first consumes
// nothing, '.' fails against 'a', so the '*' takes 'a' and ".txt" then matches. Trailing '*'s are
// skipped at the end. An empty mask matches only an empty name.
bool maskMatches(const std::string& mask, const std::string& name) {
  size_t m = 0, n = 0, star = std::string::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string::npos) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::string localWriteText(int err, const std::string& folder) {
  if (err == ENOSPC || err == EDQUOT) return "Disco pieno nella cartella " + folder + ":\nimpossibile salvare il file scaricato.";
  return "Impossibile salvare il file scaricato nella cartella " + folder + ":\n" +
         files::italianMessage(std::error_code(err, std::generic_category())) + ".";
}

// Reads `ls -l` style lines. The first eight words are permissions, links, owner, group, size,
// month, day and time or year; the name is the rest of the line and may contain spaces. Example:
// "-rw-r--r-- 1 u g 1024 Jan 5 10:00 my file.txt" gives {"my file.txt", 1024}.
std::vector<FtpEntry> parseListing(const std::string& answer, std::vector<std::string>* skipped) {
  std::vector<FtpEntry> out;
  std::istringstream lines(answer);
  for (std::string line; std::getline(lines, line);) {
    line = withoutLineEnd(line);
    // Lines for folders ('d'), links ('l') and a "total" line all fail this test.
    if (line.empty() || line[0] != '-') continue;  // files only
    std::istringstream words(line);
    std::string w[8];
    for (std::string& x : w) words >> x;
    std::string name;
    std::getline(words >> std::ws, name);
    if (name.empty()) continue;
    uint64_t size = 0;
    const char* end = w[4].data() + w[4].size();
    // The whole fifth word must parse as a number that fits in uint64_t. A word with other text,
    // or one that overflows, sends the line to `skipped`.
    const auto [at, ec] = std::from_chars(w[4].data(), end, size);
    if (w[4].empty() || ec != std::errc() || at != end) {
      if (skipped) skipped->push_back(line);
      continue;
    }
    out.push_back({name, size});
  }
  return out;
}

}  // namespace kob::net
