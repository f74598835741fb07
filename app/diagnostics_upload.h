// DiagnosticsUpload: sends the last error's log (multipart field "debug")
// and, when there is one, its screenshot (field "image") to the diagnostics
// address with a POST. Only an https:// address is used, without the user
// and password it may carry (never sent, never shown); the server's
// certificate is always verified; a CA file, when given, is trusted besides
// the system's certificates; the answer is read up to kMaxAnswerBytes.
#pragma once

#include <cstdint>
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
  static constexpr int kUnsupportedProtocol = 1;  // the client's code for a refused scheme
  static constexpr uint64_t kMaxAnswerBytes = 1u << 20;

  // Whether the address may receive diagnostics (https:// only).
  static bool acceptedAddress(const std::string& url);
  // The question asked before sending: what goes, and that the user may say No.
  static std::string question(bool withScreenshot);
  static net::HttpResult send(Runtime& rt, const DiagnosticsRequest& request);
  // "Errore #" + code + " in fase di trasmissione\ndei dati relativi
  // all'errore." and, when the client said why, two line breaks and that.
  static std::string failureText(const net::HttpResult& result);
};

}  // namespace kob::app
