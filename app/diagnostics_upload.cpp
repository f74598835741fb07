// The upload of the error log to the diagnostics address.
#include "app/diagnostics_upload.h"

#include "platform/net/url_text.h"

namespace kob::app {

// Only the scheme is checked; send repeats this check itself, so a caller that skips it still
// never posts to another scheme.
bool DiagnosticsUpload::acceptedAddress(const std::string& url) { return net::isHttpsAddress(url); }

std::string DiagnosticsUpload::question(bool withScreenshot) {
  return std::string("Acconsenti all'invio dei dati\nrelativi all'errore al produttore del software?\n") +
         "Saranno inviati: il registro dell'errore (utente del sistema, nome del\n"
         "computer, versione del sistema, variabili del programma e tabelle aperte)" +
         (withScreenshot ? "\ne l'immagine dello schermo al momento dell'errore." : ".") +
         "\nLe password e le chiavi non vengono trasmesse.";
}

net::HttpResult DiagnosticsUpload::send(Runtime& rt, const DiagnosticsRequest& request) {
  // A refused address gets a result shaped like the client's own failure, code
  // kUnsupportedProtocol and a curl-style text, so failureText reports it like any failed
  // transfer.
  if (!acceptedAddress(request.url)) {
    net::HttpResult refused;
    refused.exitCode = kUnsupportedProtocol;
    refused.errorText = "curl: (1) Protocol not supported: only https:// is accepted\n";
    return refused;
  }
  net::HttpRequest r;
  // User and password are stripped from the address, and httpsOnly holds the client to https.
  r.url = net::withoutCredentials(request.url);
  r.httpsOnly = true;
  r.maxAnswerBytes = kMaxAnswerBytes;
  r.method = "POST";
  r.form.push_back({"debug", request.logFile, true});
  if (!request.imageFile.empty()) r.form.push_back({"image", request.imageFile, true});
  r.caFile = request.caFile;
  r.connectTimeoutSeconds = 15;
  r.timeoutSeconds = 60;
  return rt.service<net::HttpClient>().perform(r);
}

std::string DiagnosticsUpload::failureText(const net::HttpResult& result) {
  std::string text = "Errore #" + std::to_string(result.exitCode) +
                     " in fase di trasmissione\ndei dati relativi all'errore.";
  // The client's error text may repeat the address, so credentials are masked before it is shown.
  if (!result.errorText.empty()) text += "\n\n" + net::credentialsMasked(result.errorText);
  return text;
}

}  // namespace kob::app
