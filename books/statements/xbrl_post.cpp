// The instance posted to the register's service.
#include "books/statements/xbrl_post.h"

#include "books/common/outcome_box.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/net/http_client.h"
#include "platform/net/url_text.h"
#include "platform/os/desktop.h"

namespace kob::statements {
namespace {

// A fixed token the rendering servlet expects on every request.
constexpr const char* kDownloadToken = "1234567890123";

// A setting that is missing or not text gives an empty string; otherwise its value is trimmed.
std::string xbrlSetting(Runtime& rt, const char* name) {
  const auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.textCopy()) : std::string();
}

// The folder keeps its final "/", so "a/b/istanzaX" gives "a/b/". A path with no "/" gives an
// empty folder, and result files are named without one.
std::string instanceFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

net::HttpRequest postRequest(Runtime& rt, const std::string& base, const std::string& instance, bool validate) {
  net::HttpRequest r;
  // A "/" is added only when the base lacks it, so a base with or without a final slash gives the
  // same URL.
  r.url = base + (base.ends_with("/") ? "" : "/") + "teniWeb/" +
          (validate ? "ProcessValidateRequest" : "ProcessTransformRequest");
  r.method = "POST";
  r.httpsOnly = true;
  r.caFile = xbrlSetting(rt, kXbrlCaSetting);
  r.connectTimeoutSeconds = 30;
  r.timeoutSeconds = 300;
  // Esc ends the wait for the service.
  r.cancel = [&rt] {
    Console& con = rt.service<Console>();
    const std::optional<KeyEvent> next = con.nextKey();
    if (!next || next->isMouse() || next->code != key::kEsc) return false;
    con.inkey(0);
    return true;
  };
  // The instance file is sent with the flag true; every service field after it is sent with false.
  r.form.push_back({"xbrlInstanceCompletePath", instance + ".xbrl", true});
  const std::vector<std::pair<const char*, const char*>> validateFields = {
      {"serviceRequired", "validate"}, {"teberesponse", "html"}, {"outputTF", "html"},
      {"tfLanguage", "it"},            {"validationProfile", "base"}};
  const std::vector<std::pair<const char*, const char*>> viewFields = {
      {"serviceRequired", "view"},
      {"outputTF", "pdf"},
      {"tfLanguage", "it"},
      {"visualizza", "visualizza"},
      {"visualizzaServlet", "ProcessTransformRequest"},
      {"validateServlet", "ProcessValidateRequest"},
      {"clientType", "user"},
      {"downloadTokenValue", kDownloadToken}};
  // A validation and a rendering send different field sets; only the rendering sends the download
  // token.
  for (const auto& [name, value] : validate ? validateFields : viewFields) r.form.push_back({name, value, false});
  return r;
}

// On failure, the error and message are stored in `post` and false is returned. The caller decides
// what becomes of resultFile.
bool saveAnswer(Runtime& rt, const std::string& path, const std::string& data, XbrlPost& post) {
  std::error_code ec;
  if (rt.service<dbf::WorkAreas>().fileSystem().writeAll(path, data, ec)) return true;
  post.failed = true;
  post.message = "Impossibile scrivere il file " + path + "\n" + ec.message();
  return false;
}

// The answer kept as the error file, with the reason.
XbrlPost keptAsError(Runtime& rt, const std::string& folder, XbrlPost post, const std::string& why,
                 const std::string& kept) {
  // The error file always has the same name in the instance's folder, so each failure replaces the
  // previous one. If it cannot be written, the write error is reported in place of `why`.
  const std::string file = folder + "xbrlError.html";
  if (!saveAnswer(rt, file, kept, post)) return post;
  post.failed = true;
  post.message = why + "\n\nLa risposta \xE8 nel file " + file;
  post.resultFile = file;
  return post;
}

}  // namespace

XbrlPost postInstance(Runtime& rt, const std::string& instance, const std::string& code, const std::string& yy,
                      bool validate) {
  XbrlPost post;
  const std::string base = xbrlSetting(rt, kXbrlUrlSetting);
  // Without an https base address nothing is sent, and the exit code is 1.
  if (!net::isHttpsAddress(base)) {
    post.failed = true;
    post.message = std::string("Indirizzo del servizio di validazione XBRL non configurato\n(impostazione ") +
                   kXbrlUrlSetting + ", indirizzo https://)";
    post.exitCode = 1;
    return post;
  }
  return keepAnswer(rt, instance, code, yy, validate,
                    rt.service<net::HttpClient>().perform(postRequest(rt, base, instance, validate)));
}

XbrlPost keepAnswer(Runtime& rt, const std::string& instance, const std::string& code, const std::string& yy,
                    bool validate, const net::HttpResult& r) {
  XbrlPost post;
  const std::string folder = instanceFolder(instance);
  post.exitCode = r.exitCode;
  // A cancellation is checked first: no result file and no error file are written.
  if (r.cancelled) {
    post.failed = true;
    post.message = "Invio dell'istanza XBRL interrotto dall'utente.";
    return post;
  }
  // When the client itself failed, its own error text is kept rather than the output.
  if (r.exitCode != 0)
    return keptAsError(rt, folder, post, "Errore #" + std::to_string(r.exitCode) + " nell'invio dell'istanza XBRL",
                   r.errorText);
  if (r.httpStatus >= 400)
    return keptAsError(rt, folder, post, "Il servizio ha risposto con l'errore " + std::to_string(r.httpStatus), r.output);
  // The answer is kept as the result only when it starts with the PDF signature. Otherwise the
  // earlier bilancio PDF is not overwritten.
  if (!validate && !r.output.starts_with("%PDF-"))
    return keptAsError(rt, folder, post, "La risposta del servizio non \xE8 un documento PDF", r.output);
  // For example, code "A1" and yy "24" in a validation give "validazioneA124.html".
  post.resultFile = folder + (validate ? "validazione" : "bilancio") + code + yy + (validate ? ".html" : ".pdf");
  // saveAnswer has already set the message. Clearing resultFile stops showPost from opening a file
  // that was not written.
  if (!saveAnswer(rt, post.resultFile, r.output, post)) post.resultFile.clear();
  return post;
}

int showPost(Runtime& rt, const XbrlPost& post) {
  // On a text-only desktop, the file's path is told to the user. On a graphic desktop the file is
  // opened, and a failure is reported with the desktop's reason.
  if (!post.resultFile.empty()) {
    os::Desktop& desktop = rt.service<os::Desktop>();
    std::string why;
    if (!desktop.graphic()) common::tell(rt, common::Outcome::done("Il file \xE8 stato salvato in\n" + post.resultFile));
    else if (!desktop.open(post.resultFile, why)) common::tell(rt, common::Outcome::refused(why));
  }
  // keptAsError sets both resultFile and the failure, so the error page is shown first and its
  // reason is told after it.
  if (!post.ok()) common::tell(rt, post);
  return post.exitCode;
}

}  // namespace kob::statements
