// Fuzzes the update site's answers: the version page read for the version,
// the installer's size and hash; an installer is accepted only with an
// installer's type, the announced size and, when the page gives them, the
// page's size and hash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "vorlan/users/program_update.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find('\n');
  const std::string_view page = cut == std::string_view::npos ? text : text.substr(0, cut);
  const std::string_view body = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  const std::string version = users::versionInPage(page, "KOB");
  if (version.size() != 7) std::abort();
  const users::InstallerFacts facts = users::installerInPage(page, "KOB");
  if (!facts.sha256.empty() && facts.sha256.size() != 64) std::abort();
  for (const char* type : {"application/octet-stream", "text/html", ""}) {
    net::HttpResult r;
    r.httpStatus = 200;
    r.contentType = type;
    r.contentLength = static_cast<int64_t>(body.size()) - (size % 3 == 0 ? 1 : 0);
    const std::string why = users::installerRefusal(r, body, facts);
    if (why.empty()) {
      if (std::string_view(type) != "application/octet-stream" || r.contentLength != static_cast<int64_t>(body.size()) ||
          body.empty() || !facts.problem.empty() || (facts.size >= 0 && facts.size != static_cast<int64_t>(body.size())))
        std::abort();
    }
  }
  return 0;
}
