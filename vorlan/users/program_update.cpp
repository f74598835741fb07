// The update check over HTTPS and the installer's download.
#include "vorlan/users/program_update.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "kob_version.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "platform/net/http_client.h"
#include "platform/net/internet_probe.h"
#include "platform/net/url_text.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/archive_version.h"
#include "vorlan/users/file_transfer.h"
#include "vorlan/users/mac_address.h"
#include "vorlan/users/users_names.h"

namespace kob::users {

namespace {

// Checks an HTTPS update site for a newer program version and downloads its installer. The site
// comes from the setting named by kUpdateUrlSetting. testForUpdate first tries a short TCP connect
// to the host. It then fetches "<program>.html", reads the 7-character version after the program's
// VER marker and, if the user agrees, downloads the installer. The installer is checked against
// its content type, its announced length, and the size and SHA-256 from the same page, and is
// written to a .part file renamed to Install.exe only after every check passes. All requests share
// siteRequest's limits and Esc cancellation. Registration also adds the archive-version, FTP and
// MAC functions.
constexpr const char* kNoSite =
    "Indirizzo del sito degli aggiornamenti non impostato\n(impostazione UPDATEURL del file kob.cfg).";

std::string updateSite(Runtime& rt) {
  auto it = rt.settings().others.find(kUpdateUrlSetting);
  std::string url = it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.textCopy()) : "";
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

// Host and port of an https:// address; port 0 when it is none.
std::pair<std::string, int> hostOf(const std::string& url) {
  if (!net::isHttpsAddress(url)) return {"", 0};
  std::string rest = url.substr(8);
  rest = rest.substr(0, rest.find('/'));
  const size_t colon = rest.rfind(':');
  // No colon, or a colon inside a bracketed literal such as "[::1]", means port 443; the brackets
  // stay in the host.
  if (colon == std::string::npos || rest.find(']', colon) != std::string::npos) return {rest, 443};
  const std::string port = rest.substr(colon + 1);
  // An empty or non-numeric port, or one of more than 5 digits, makes the address unusable, with
  // port 0.
  if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5) return {"", 0};
  return {rest.substr(0, colon), std::stoi(port)};
}

bool siteReachable(const std::string& site) {
  auto [host, port] = hostOf(site);
  // Port 0 fails without a connect attempt; otherwise a TCP connect must succeed within 3 seconds.
  return port > 0 && net::canConnect(host, port, std::chrono::milliseconds(3000));
}

// A setting in whole seconds, or `fallback` when it is absent or not above 0.
long secondsSetting(Runtime& rt, const char* name, long fallback) {
  auto it = rt.settings().others.find(name);
  if (it == rt.settings().others.end()) return fallback;
  const Value& v = it->second;
  // Text settings are trimmed and read with atof, so "30" and " 30 " both give 30. Fractions are
  // truncated, and values outside 1 to 86400 fall back.
  const double n = v.isNumber() ? v.asNumber() : v.isText() ? std::atof(trimmed(v.textCopy()).c_str()) : 0;
  return n >= 1 && n <= 86400 ? static_cast<long>(n) : fallback;
}

// Whether the user pressed Esc (taken from the keyboard; other keys stay).
bool escapePressed(Runtime& rt) {
  Console& con = rt.service<Console>();
  const std::optional<KeyEvent> next = con.nextKey();
  // Only an Esc is taken off the queue; any other key stays for what reads the keyboard next.
  if (!next || next->isMouse() || next->code != key::kEsc) return false;
  con.inkey(0);
  return true;
}

// Every request to the site: https only, bounded in time as a whole and
// when it runs slower than kLowSpeedBytes a second, Esc ends it.
net::HttpRequest siteRequest(Runtime& rt, const std::string& url, long totalSeconds) {
  net::HttpRequest req;
  req.url = url;
  req.httpsOnly = true;
  req.connectTimeoutSeconds = 20;
  // Both limits can be overridden by settings; totalSeconds is only the fallback for the whole
  // request.
  req.timeoutSeconds = secondsSetting(rt, kUpdateTimeoutSetting, totalSeconds);
  req.lowSpeedBytes = kLowSpeedBytes;
  req.lowSpeedSeconds = secondsSetting(rt, kUpdateStallSetting, kStallSeconds);
  // The callback holds rt by reference; each request built here is performed within the function
  // that built it.
  req.cancel = [&rt] { return escapePressed(rt); };
  return req;
}

std::string lowerProgram(std::string_view program) { return lowerAscii(trimmed(program)); }

std::string resultError(const net::HttpResult& r) {
  if (r.cancelled) return "Collegamento al sito degli aggiornamenti interrotto dall'utente.";
  if (r.exitCode == 28)
    return "Il sito degli aggiornamenti non risponde o \xE8 troppo lento:\ncollegamento interrotto.\n" + trimmed(r.errorText);
  // Other transport failures show the client's own text; a completed request with a status other
  // than 200 reports that status.
  if (r.exitCode != 0) return trimmed(r.errorText);
  return "Risposta del sito: " + std::to_string(r.httpStatus);
}

// The text after `marker` (any case) up to the next double quote; "" when
// absent.
std::string quotedAfter(std::string_view page, const std::string& marker) {
  // The search runs on an upper-cased copy, but the value is cut from the original page at the
  // same positions, so it keeps its own case.
  const std::string upper = upperAscii(page);
  const size_t at = upper.find(upperAscii(marker));
  if (at == std::string::npos) return "";
  const size_t from = at + marker.size(), end = page.find('"', from);
  // A missing closing quote or a value over 128 characters gives "", as if the marker were absent.
  if (end == std::string::npos || end - from > 128) return "";
  return std::string(page.substr(from, end - from));
}

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // A digest failure gives "", which never equals a 64-digit expected hash, so the installer is
  // then refused.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// Whether the bytes start as a web page rather than a program.
bool looksLikePage(std::string_view bytes) {
  // Leading whitespace and the other listed bytes are skipped. An answer of nothing else is not
  // called a page, and at most 15 characters are looked at.
  const size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first == std::string_view::npos) return false;
  const std::string head = lowerAscii(bytes.substr(first, 15));
  return head.starts_with("<!doctype") || head.starts_with("<html") || head.starts_with("<?xml") || head.starts_with("<head");
}

// The version page's text, or nothing (and *error set).
std::optional<std::string> versionPage(Runtime& rt, std::string_view program, std::string* error) {
  const std::string site = updateSite(rt);
  if (!net::isHttpsAddress(site)) {
    *error = kNoSite;
    return std::nullopt;
  }
  net::HttpRequest req = siteRequest(rt, site + lowerProgram(program) + ".html", kPageSeconds);
  // Caps the version page at 1 MiB (1 << 20 bytes).
  req.maxAnswerBytes = 1u << 20;
  net::HttpResult r = rt.service<net::HttpClient>().perform(req);
  // Any transport error, or any status other than 200, is a failure even when a body arrived.
  if (r.exitCode != 0 || r.httpStatus != 200) {
    *error = resultError(r);
    return std::nullopt;
  }
  return r.output;
}

}  // namespace

InstallerFacts installerInPage(std::string_view page, std::string_view program) {
  InstallerFacts f;
  const std::string name = upperAscii(trimmed(program));
  // Looks for the program name upper-cased plus SHA256="…". Only exactly 64 hex digits,
  // lower-cased, are kept; a malformed value becomes a problem that blocks the download.
  const std::string sha = lowerAscii(trimmed(quotedAfter(page, name + "SHA256=\"")));
  if (sha.size() == 64 && sha.find_first_not_of("0123456789abcdef") == std::string::npos) f.sha256 = sha;
  else if (!sha.empty()) f.problem = "impronta SHA-256 del programma di installazione non valida nella pagina delle versioni";
  const std::string size = trimmed(quotedAfter(page, name + "SIZE=\""));
  // Takes a size of 12 digits at most; a later problem replaces an earlier one. installerRefusal
  // checks the size only when it is 0 or more.
  if (!size.empty() && size.size() <= 12 && digitsOnly(size)) f.size = std::stoll(size);
  else if (!size.empty()) f.problem = "dimensione del programma di installazione non valida nella pagina delle versioni";
  return f;
}

std::string installerRefusal(const net::HttpResult& r, std::string_view bytes, const InstallerFacts& expected) {
  // The media type without parameters: "Application/Octet-Stream; x=1" becomes
  // "application/octet-stream".
  const std::string type = lowerAscii(trimmed(r.contentType.substr(0, r.contentType.find(';'))));
  // Checks run in a fixed order and the first failure's text is returned; "" means accepted. A
  // page problem refuses the download even when the bytes look right.
  if (!expected.problem.empty()) return "Pagina delle versioni non valida: " + expected.problem + ".";
  const bool installerType = type == "application/octet-stream" || type == "application/x-msdownload" ||
                             type == "application/x-msdos-program" || type == "application/x-dosexec" ||
                             type == "application/vnd.microsoft.portable-executable" || type == "application/x-executable";
  if (!installerType || looksLikePage(bytes))
    return "Il sito ha risposto con " + (type.empty() ? std::string("un contenuto di tipo non dichiarato") : "un contenuto di tipo " + type) +
           "\ne non con il programma di installazione.";
  // The body must be non-empty and exactly the declared Content-Length; a negative length (none
  // declared) is refused too.
  if (r.contentLength < 0 || static_cast<uint64_t>(r.contentLength) != bytes.size() || bytes.empty())
    return "Il file ricevuto (" + std::to_string(bytes.size()) + " byte) non ha la dimensione annunciata dal sito" +
           (r.contentLength < 0 ? std::string(" (nessuna).") : " (" + std::to_string(r.contentLength) + " byte).");
  if (expected.size >= 0 && static_cast<uint64_t>(expected.size) != bytes.size())
    return "Il file ricevuto (" + std::to_string(bytes.size()) + " byte) non ha la dimensione indicata\ndalla pagina delle versioni (" +
           std::to_string(expected.size) + " byte).";
  // The hash is checked last and only when the page gave one.
  if (!expected.sha256.empty() && sha256Hex(bytes) != expected.sha256)
    return "L'impronta SHA-256 del file ricevuto non \xE8 quella indicata\ndalla pagina delle versioni.";
  return "";
}

UpdateOffer updateOffer(std::string_view latest, std::string_view running, bool force) {
  // Versions compare as plain strings, so they need one fixed-width format: "1.10.03" is newer
  // than "1.09.07" by character order.
  if (latest > running) return UpdateOffer::AskNewer;
  return force ? UpdateOffer::AskAnyway : UpdateOffer::None;
}

std::string versionInPage(std::string_view page, std::string_view program) {
  const std::string marker = upperAscii(trimmed(program)) + "VER=\"";
  const std::string upper = upperAscii(page);
  const size_t at = upper.find(marker);
  // The version is exactly the 7 characters after the marker; a page too short to hold them gives
  // kNoVersion.
  if (at == std::string::npos || at + marker.size() + 7 > page.size()) return kNoVersion;
  return std::string(page.substr(at + marker.size(), 7));
}

std::string lastProgramVersion(Runtime& rt, std::string_view program, std::string* error) {
  const std::optional<std::string> page = versionPage(rt, program, error);
  return page ? versionInPage(*page, program) : kNoVersion;
}

std::string downloadInstaller(Runtime& rt, std::string_view program, bool secondServer, std::string* error,
                              const InstallerFacts& expected) {
  const std::string site = updateSite(rt);
  if (!net::isHttpsAddress(site)) {
    *error = kNoSite;
    return {};
  }
  // The installer goes to the cExePath folder, or to data::filePath's place when that member is
  // empty.
  std::string folder = data::appMember(rt, "cExePath");
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string target = folder.empty() ? data::filePath(rt, "Install.exe") : folder + "Install.exe";
  // The answer is kept in memory and written only once it proved to be the
  // installer.
  net::HttpRequest req = siteRequest(
      rt, site + (secondServer ? "update2/" : "update/") + std::string(trimmed(program)) + "Update.exe", kDownloadSeconds);
  req.maxAnswerBytes = kMaxInstallerBytes;
  net::HttpResult r;
  {
    // The wait window lives only for the request, so it is gone before any message box.
    forms::WaitWindow w(rt, "Download in corso...\xA7(Esc per interrompere)");
    r = rt.service<net::HttpClient>().perform(req);
  }
  if (r.exitCode != 0 || r.httpStatus != 200) {
    *error = resultError(r);
    return {};
  }
  if (std::string why = installerRefusal(r, r.output, expected); !why.empty()) {
    *error = why + "\nNulla \xE8 stato salvato.";
    return {};
  }
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  // Writing a .part file and renaming it keeps Install.exe from being left half written. On any
  // failure the part file is removed and ec's text is reported.
  const std::string part = target + ".part";
  if (!fs.writeAll(part, r.output, ec) || !fs.rename(part, target, ec)) {
    std::error_code ignored;
    (void)fs.eraseIfPresent(part, ignored);
    *error = "Impossibile scrivere " + target + ": " + files::italianMessage(ec);
    return {};
  }
  return target;
}

bool testForUpdate(Runtime& rt, std::string_view program, std::string_view running, bool force) {
  const std::string site = updateSite(rt);
  // With no site, or a host that refuses the connect, nothing is asked; the user hears of it only
  // when the check was forced.
  if (site.empty() || !siteReachable(site)) {
    if (force)
      forms::msgStop(rt, site.empty() ? std::string(kNoSite)
                                      : "Impossibile controllare la presenza\ndi una nuova versione del programma:\n"
                                        "connessione Internet assente.");
    return false;
  }
  std::string error;
  const std::optional<std::string> page = versionPage(rt, program, &error);
  const std::string latest = page ? versionInPage(*page, program) : kNoVersion;
  // A page error is shown only when forced; latest is then kNoVersion, and updateOffer still
  // decides.
  if (!error.empty() && force) forms::msgStop(rt, error);
  bool wanted = false;
  switch (updateOffer(latest, running, force)) {
    case UpdateOffer::None:
      return false;
    case UpdateOffer::AskAnyway:
      wanted = forms::msgNoYes(rt, "\xC8 gi\xE0 installata l'ultima versione.\nSi desidera aggiornare comunque?");
      break;
    case UpdateOffer::AskNewer:
      wanted = forms::msgYesNo(rt, "Disponibile aggiornamento alla versione " + latest + "\nSi desidera aggiornare ora?");
      break;
  }
  if (!wanted) return false;
  // force also selects the second server. An unread page gives facts with no hash and no problem.
  const std::string path = downloadInstaller(rt, program, force, &error, installerInPage(page.value_or(""), program));
  if (path.empty()) {
    forms::msgStop(rt, error);
    return false;
  }
  forms::msgInfo(rt, "Il programma di installazione della versione " + latest + "\n\xE8 stato scaricato in " + path +
                         ".\n\nChiudere la procedura ed eseguirlo per aggiornarla.");
  // Returns false even after a successful download: the installer has to be run by hand once the
  // procedure is closed.
  return false;
}

void registerUpdateFunctions(Runtime& rt) {
  auto& r = rt.functions();
  r.add(names::kTestForUpdate, [](Runtime& rt, Args& a) {
    // The running version is the compiled kProgramVersion, and a[1] is the force flag.
    return Value::logical(testForUpdate(rt, a[0].asText(), kProgramVersion, a[1].asLogical()));
  });
  r.add("LASTPRGVERSION", [](Runtime& rt, Args& a) {
    std::string error;
    std::string v = lastProgramVersion(rt, a[0].asText(), &error);
    if (!error.empty()) forms::msgStop(rt, error);
    return Value::text(v);
  });
  r.add("HTTPDOWNLOAD", [](Runtime& rt, Args& a) {
    std::string error;
    // The version page's facts of the installer, when the page can be read.
    const std::optional<std::string> page = versionPage(rt, a[0].asText(), &error);
    // A page that cannot be read is not an error here: the download goes ahead with no hash from
    // the page to check.
    error.clear();
    const bool ok =
        !downloadInstaller(rt, a[0].asText(), a[1].asLogical(), &error, installerInPage(page.value_or(""), a[0].asText()))
             .empty();
    if (!ok) forms::msgStop(rt, error);
    return Value::logical(ok);
  });
  registerArchiveVersionFunctions(rt);
  registerFileTransferFunctions(rt);
  registerMacAddressFunction(rt);
}

}  // namespace kob::users
