// The upload of the error log to the diagnostics address.
#include "app/diagnostics_upload.h"

namespace kob::app {

net::HttpResult DiagnosticsUpload::send(Runtime& rt, const DiagnosticsRequest& request) {
  net::HttpRequest r;
  r.url = request.url;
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
  if (!result.errorText.empty()) text += "\n\n" + result.errorText;
  return text;
}

}  // namespace kob::app
