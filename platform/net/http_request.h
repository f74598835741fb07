// HttpRequest: one web request, described with the options the program's
// callers give the HTTP command-line client:
//
//   -X POST          the method
//   -o <file>        the answer is written to the file instead of captured
//   -F name=value    a multipart field holding a text
//   -F name=@file    a multipart field holding a file (sent under its base name)
//   -d @file         the body read from the file, line breaks removed, sent as
//                    form data (application/x-www-form-urlencoded); -d text
//                    sends the text itself
//   -k               accepted and ignored: the server certificate is always verified
//   the address last
//
// File names may be "mem:" paths. A value of "-F" or "-d" wrapped in double
// quotes loses them, as a shell would remove them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kob::net {

struct HttpRequest {
  struct FormField {
    std::string name;
    std::string value;  // the text, or the file's path when `isFile`
    bool isFile = false;
  };

  std::string url;
  std::string method;                   // empty: GET, or POST when a body or fields are given
  std::string outputFile;               // empty: the answer is captured
  std::vector<FormField> form;          // multipart/form-data fields, in order
  std::optional<std::string> body;      // "-d text": the body itself
  std::optional<std::string> bodyFile;  // "-d @file": the body's file
  std::string caFile;                   // an extra trusted certificate (PEM); empty: the client's own
  long timeoutSeconds = 0;              // whole request; 0: no limit
  long connectTimeoutSeconds = 0;       // connection only; 0: the library's default
  // The transfer ends (code 28) once it runs slower than `lowSpeedBytes` a
  // second for `lowSpeedSeconds` seconds; 0: no such limit.
  long lowSpeedBytes = 0;
  long lowSpeedSeconds = 0;
  // Asked about once a second and on every piece received while the
  // request runs; true ends it at once (code 42, "cancelled").
  std::function<bool()> cancel;
  bool httpsOnly = false;               // refuse http:// (also when redirected)
  // The largest answer taken; a longer one fails with 63 (the client's
  // "maximum file size exceeded").
  uint64_t maxAnswerBytes = kDefaultMaxAnswerBytes;
  static constexpr uint64_t kDefaultMaxAnswerBytes = 64ull << 20;

  // Builds a request from command-line options (without the program name).
  // Unknown options or a missing value give nothing and set *error.
  static std::optional<HttpRequest> fromArguments(const std::vector<std::string>& args, std::string* error);
};

}  // namespace kob::net
