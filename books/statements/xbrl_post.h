// XBRLTOTEBE: the instance posted to the business register's validation and
// rendering service through the HTTP client, in the process: a multipart
// form with the instance file and the service's fields, the server's
// certificate always verified. The service's HTTPS base address is the site
// setting XBRLURL (XBRLCAFILE: a certificate to trust besides the system's);
// the path "teniWeb/" and the servlet are added here.
//
// The answer goes into the instance's folder: "validazione<code><yy>.html"
// for a validation, "bilancio<code><yy>.pdf" for a rendering that answered a
// PDF (one that starts as a PDF file does). A failed request, an error
// status, or a rendering answered with something else is kept as
// "xbrlError.html" and reported: the earlier PDF, if any, is left as it was
// and never shown as the result. Esc ends the wait for the service; nothing
// is written then.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::net {
struct HttpResult;
}

namespace kob::statements {

inline constexpr const char* kXbrlUrlSetting = "XBRLURL";
inline constexpr const char* kXbrlCaSetting = "XBRLCAFILE";

struct XbrlPost : common::Outcome {
  int exitCode = 0;        // the HTTP client's code
  std::string resultFile;  // the file to show; empty when none was written
};

// `instance` is the instance's path without ".xbrl"; `code` and `yy` name the
// result files.
XbrlPost postInstance(Runtime& rt, const std::string& instance, const std::string& code, const std::string& yy,
                      bool validate);

// What postInstance does with the service's answer: kept as the result,
// as the error file, or (cancelled) not at all.
XbrlPost keepAnswer(Runtime& rt, const std::string& instance, const std::string& code, const std::string& yy,
                    bool validate, const net::HttpResult& answer);

// Shows the result file with the desktop's program, then the outcome;
// returns the exit code.
int showPost(Runtime& rt, const XbrlPost& post);

}  // namespace kob::statements
