// The update check over HTTPS and the installer's download.
#include "vorlan/users/program_update.h"

#include <chrono>
#include <filesystem>

#include "kob_version.h"
#include "platform/core/text.h"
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
  if (colon == std::string::npos || rest.find(']', colon) != std::string::npos) return {rest, 443};
  const std::string port = rest.substr(colon + 1);
  if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5) return {"", 0};
  return {rest.substr(0, colon), std::stoi(port)};
}

bool siteReachable(const std::string& site) {
  auto [host, port] = hostOf(site);
  return port > 0 && net::canConnect(host, port, std::chrono::milliseconds(3000));
}

net::HttpRequest siteRequest(const std::string& url) {
  net::HttpRequest req;
  req.url = url;
  req.httpsOnly = true;
  req.connectTimeoutSeconds = 20;
  return req;
}

std::string lowerProgram(std::string_view program) { return lowerAscii(trimmed(program)); }

std::string resultError(const net::HttpResult& r) {
  if (r.exitCode != 0) return trimmed(r.errorText);
  return "Risposta del sito: " + std::to_string(r.httpStatus);
}

}  // namespace

UpdateOffer updateOffer(std::string_view latest, std::string_view running, bool force) {
  if (latest > running) return UpdateOffer::AskNewer;
  return force ? UpdateOffer::AskAnyway : UpdateOffer::None;
}

std::string versionInPage(std::string_view page, std::string_view program) {
  const std::string marker = upperAscii(trimmed(program)) + "VER=\"";
  const std::string upper = upperAscii(page);
  const size_t at = upper.find(marker);
  if (at == std::string::npos || at + marker.size() + 7 > page.size()) return kNoVersion;
  return std::string(page.substr(at + marker.size(), 7));
}

std::string lastProgramVersion(Runtime& rt, std::string_view program, std::string* error) {
  const std::string site = updateSite(rt);
  if (!net::isHttpsAddress(site)) {
    *error = kNoSite;
    return kNoVersion;
  }
  net::HttpResult r = rt.service<net::HttpClient>().perform(siteRequest(site + lowerProgram(program) + ".html"));
  if (r.exitCode != 0 || r.httpStatus != 200) {
    *error = resultError(r);
    return kNoVersion;
  }
  return versionInPage(r.output, program);
}

std::string downloadInstaller(Runtime& rt, std::string_view program, bool secondServer, std::string* error) {
  const std::string site = updateSite(rt);
  if (!net::isHttpsAddress(site)) {
    *error = kNoSite;
    return {};
  }
  std::string folder = data::appMember(rt, "cExePath");
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string target = folder.empty() ? data::filePath(rt, "Install.exe") : folder + "Install.exe";
  net::HttpRequest req =
      siteRequest(site + (secondServer ? "update2/" : "update/") + std::string(trimmed(program)) + "Update.exe");
  req.outputFile = target + ".part";
  net::HttpResult r;
  {
    forms::WaitWindow w(rt, "Download in corso...");
    r = rt.service<net::HttpClient>().perform(req);
  }
  std::error_code ec;
  if (r.exitCode != 0 || r.httpStatus != 200) {
    std::filesystem::remove(req.outputFile, ec);
    *error = resultError(r);
    return {};
  }
  std::filesystem::rename(req.outputFile, target, ec);
  if (ec) {
    *error = "Impossibile scrivere " + target + ": " + ec.message();
    return {};
  }
  return target;
}

bool testForUpdate(Runtime& rt, std::string_view program, std::string_view running, bool force) {
  const std::string site = updateSite(rt);
  if (site.empty() || !siteReachable(site)) {
    if (force)
      forms::msgStop(rt, site.empty() ? std::string(kNoSite)
                                      : "Impossibile controllare la presenza\ndi una nuova versione del programma:\n"
                                        "connessione Internet assente.");
    return false;
  }
  std::string error;
  const std::string latest = lastProgramVersion(rt, program, &error);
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
  const std::string path = downloadInstaller(rt, program, force, &error);
  if (path.empty()) {
    forms::msgStop(rt, error);
    return false;
  }
  forms::msgInfo(rt, "Il programma di installazione della versione " + latest + "\n\xE8 stato scaricato in " + path +
                         ".\n\nChiudere la procedura ed eseguirlo per aggiornarla.");
  return false;
}

void registerUpdateFunctions(Runtime& rt) {
  auto& r = rt.functions();
  r.add(names::kTestForUpdate, [](Runtime& rt, Args& a) {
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
    const bool ok = !downloadInstaller(rt, a[0].asText(), a[1].asLogical(), &error).empty();
    if (!ok) forms::msgStop(rt, error);
    return Value::logical(ok);
  });
  registerArchiveVersionFunctions(rt);
  registerFileTransferFunctions(rt);
  registerMacAddressFunction(rt);
}

}  // namespace kob::users
