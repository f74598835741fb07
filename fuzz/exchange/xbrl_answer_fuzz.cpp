// Fuzzes what is kept of the XBRL service's answer: whatever the client's
// code, the status and the bytes, a rendering is kept only when it is a PDF,
// and nothing is written but the result or the error file of the folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "books/statements/xbrl_post.h"
#include "platform/files/filesystem.h"
#include "platform/net/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  if (size < 2) return 0;
  Runtime rt;
  net::HttpResult r;
  const bool validate = data[0] & 1;
  r.exitCode = (data[0] & 2) ? data[0] >> 2 : 0;
  r.cancelled = r.exitCode == 42;
  r.httpStatus = 100 + data[1] * 2;
  r.output.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
  r.errorText = "curl: (" + std::to_string(r.exitCode) + ") errore\n";
  const statements::XbrlPost post = statements::keepAnswer(rt, "mem:xbrl/istanza00126", "001", "26", validate, r);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string result = std::string("mem:xbrl/") + (validate ? "validazione00126.html" : "bilancio00126.pdf");
  std::error_code ec;
  if (post.ok()) {
    const std::optional<std::string> kept = fs.readAll(result, ec);
    if (post.resultFile != result || !kept || *kept != r.output) std::abort();
    if (!validate && !kept->starts_with("%PDF-")) std::abort();
    if (fs.exists("mem:xbrl/xbrlError.html")) std::abort();
  } else {
    if (post.message.empty() || fs.exists(result)) std::abort();
    if (r.cancelled != !fs.exists("mem:xbrl/xbrlError.html")) std::abort();
  }
  return 0;
}
