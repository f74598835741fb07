// DiagnosticsUpload: sends the last error's log (multipart field "debug")
// and, when there is one, its screenshot (field "image") to the diagnostics
// address with a POST. The server's certificate is always verified; a CA
// file, when given, is trusted besides the system's certificates.
#pragma once

#include <string>

#include "platform/lang/runtime.h"
#include "platform/net/http_client.h"

namespace kob::app {

struct DiagnosticsRequest {
  std::string url;
  std::string logFile;
  std::string imageFile;  // empty: no screenshot
  std::string caFile;     // empty: the system's certificates only
};

class DiagnosticsUpload {
 public:
  static net::HttpResult send(Runtime& rt, const DiagnosticsRequest& request);
  // "Errore #" + code + " in fase di trasmissione\ndei dati relativi
  // all'errore." and, when the client said why, two line breaks and that.
  static std::string failureText(const net::HttpResult& result);
};

}  // namespace kob::app
