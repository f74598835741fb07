// FTP transfers with the progress window of the table layer's messages.
#include "vorlan/users/file_transfer.h"

#include <cstdio>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::users {

namespace {

// Runs FTP uploads, directory listings and downloads for the script layer, each through a fresh
// net::FtpClient that logs its session to a file in the cLogPath folder, or under data::filePath
// when that member is empty. Uploads and downloads show a WaitWindow with a percentage gauge. The
// Gauge's callback redraws it from inside the transfer, so it lives in an inner block that ends
// before any error box appears. On failure, ftpErrorText turns the client's FtpFailure into the
// text of a stop box. registerFileTransferFunctions maps positional script arguments onto these
// calls.
std::string logFile(Runtime& rt, const char* name) {
  std::string folder = data::appMember(rt, "cLogPath");
  if (folder.empty()) return data::filePath(rt, name);
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

// The progress window and its gauge `rowsAbove` rows over the bottom.
class Gauge {
 public:
  Gauge(Runtime& rt, const char* text, int rowsAbove, uint64_t size)
      : rt_(rt), window_(rt, text), rowsAbove_(rowsAbove), size_(size) {}
  // Writes the percentage at the box's horizontal midpoint minus 2: for boxLeft 10 and boxRight 50
  // the text starts at column 28, rowsAbove_ rows over boxBottom. Nothing is drawn while the wait
  // window has no window.
  void show(uint64_t done) {
    const forms::Window* w = window_.window();
    if (!w) return;
    const forms::WindowGeometry& g = w->geometry();
    const int row = g.boxBottom - rowsAbove_;
    const int col = (g.boxLeft + g.boxRight) / 2 - 2;
    rt_.service<Console>().screen().write(row, col, gaugeText(done, size_), g.colour);
  }
  // The callback captures this, so it may run only while the Gauge exists; both callers hand it to
  // a transfer that finishes inside the Gauge's block.
  net::FtpClient::Progress progress() {
    return [this](uint64_t done) { show(done); };
  }

 private:
  Runtime& rt_;
  forms::WaitWindow window_;
  int rowsAbove_;
  uint64_t size_;
};

// The server comes from a[at], the other two login texts from a[at+2] and a[at+3]; a[at+1] is left
// for the callers, which read it as the remote path.
net::FtpLogin loginOf(Args& a, int at) {
  return {std::string(a[at].asText()), std::string(a[at + 2].asText()), std::string(a[at + 3].asText())};
}

// Anything but a positive number gives 0, which gaugeText shows as 0 %; 2.7 truncates to 2.
uint64_t sizeOf(const Value& v) { return v.isNumber() && v.asNumber() > 0 ? static_cast<uint64_t>(v.asNumber()) : 0; }

}  // namespace

std::string gaugeText(uint64_t done, uint64_t size) {
  // Capped at 100 so a transfer running past the announced size never shows more: 512 done of 2048
  // gives 25, printed " 25 %".
  const uint64_t pct = size == 0 ? 0 : std::min<uint64_t>(100, done * 100 / size);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3u %%", static_cast<unsigned>(pct));
  return buf;
}

std::string ftpErrorText(std::string_view server, const net::FtpFailure& f) {
  // A local error takes precedence and is shown alone, without the server heading.
  if (!f.localError.empty()) return f.localError;
  std::string text = "Impossibile connettersi al server FTP " + std::string(server) + "\n";
  // Without a socket error, the message depends on whether a connection was made: no connection
  // gives the not-initialised text, a connection gives the server's last reply. A socket error,
  // when there is one, is shown instead.
  if (!f.connected && f.socketError.empty()) return text + "Connessione non inizializzata";
  if (f.socketError.empty()) return text + "Risposta del server: " + f.lastReply;
  return text + "Errore di connessione: " + f.socketError;
}

bool ftpUpload(Runtime& rt, const std::string& localFile, const net::FtpLogin& login, const std::string& remotePath,
               uint64_t size) {
  net::FtpClient ftp(login, logFile(rt, "FTPu.log"));
  bool ok = false;
  {
    Gauge gauge(rt, "Upload in corso...\xA7", 2, size);
    ok = ftp.upload(localFile, remotePath, gauge.progress());
  }
  // The gauge's window is already destroyed here, so the stop box does not sit under it.
  if (!ok) forms::msgStop(rt, ftpErrorText(login.server, ftp.failure()), "ERRORE");
  return ok;
}

std::vector<net::FtpEntry> ftpGetDir(Runtime& rt, const net::FtpLogin& login, const std::string& remotePath,
                                     const std::string& mask, std::vector<std::string>* skipped) {
  net::FtpClient ftp(login, logFile(rt, "FTPg.log"));
  std::vector<net::FtpEntry> out = ftp.list(remotePath, mask);
  // Skipped lines are handed back even when the listing failed.
  if (skipped) *skipped = ftp.skippedLines();
  // failed() is tested rather than an empty result, because an empty list can also mean nothing
  // matched the mask.
  if (ftp.failed()) forms::msgStop(rt, ftpErrorText(login.server, ftp.failure()), "ERRORE");
  return out;
}

bool ftpDownload(Runtime& rt, const net::FtpLogin& login, const std::string& remotePath, const std::string& localFile,
                 uint64_t size, const std::string& remoteName) {
  net::FtpClient ftp(login, logFile(rt, "FTPd.log"));
  bool ok = false;
  {
    Gauge gauge(rt, "Download in corso...\xA7", 1, size);
    ok = ftp.download(remotePath, remoteName, localFile, gauge.progress());
  }
  if (!ok) forms::msgStop(rt, ftpErrorText(login.server, ftp.failure()), "ERRORE");
  return ok;
}

void registerFileTransferFunctions(Runtime& rt) {
  auto& r = rt.functions();
  r.add("FTPUPLOAD", [](Runtime& rt, Args& a) {
    // FTPUPLOAD's order differs from the other functions (local file first, then server, remote
    // path, user, password, size), so loginOf does not fit here.
    net::FtpLogin login{std::string(a[1].asText()), std::string(a[3].asText()), std::string(a[4].asText())};
    return Value::logical(ftpUpload(rt, std::string(a[0].asText()), login, std::string(a[2].asText()), sizeOf(a[5])));
  });
  r.add("FTPGETDIR", [](Runtime& rt, Args& a) {
    std::vector<Value> rows;
    // Each entry becomes a two-element array {name, size}, with the size as a number.
    for (const net::FtpEntry& e : ftpGetDir(rt, loginOf(a, 0), std::string(a[1].asText()), std::string(a[4].asText())))
      rows.push_back(Value::array({Value::text(e.name), Value::number(static_cast<double>(e.size))}));
    return Value::array(std::move(rows));
  });
  r.add("FTPDOWNLOAD", [](Runtime& rt, Args& a) {
    // The local file is a[4], the size a[5] and the remote name a[6], after the four arguments
    // shared with FTPGETDIR.
    return Value::logical(ftpDownload(rt, loginOf(a, 0), std::string(a[1].asText()), std::string(a[4].asText()),
                                      sizeOf(a[5]), std::string(a[6].asText())));
  });
  r.add("FTPMSGERR", [](Runtime& rt, Args& a) {
    // A failure built from the script's own arguments, so scripts get the same text as the native
    // calls.
    net::FtpFailure f{a[3].asLogical(), std::string(a[1].asText()), std::string(a[2].asText())};
    forms::msgStop(rt, ftpErrorText(a[0].asText(), f), "ERRORE");
    return Value::nil();
  });
}

}  // namespace kob::users
