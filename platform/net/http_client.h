// HttpClient: performs web requests through libcurl, with the effects the
// program's callers expect of the HTTP command-line client: the result code is
// the client's exit code (0 done, otherwise the libcurl code: 6 unknown host,
// 7 no connection, 26 unreadable upload file, 28 time-out, 60 certificate not
// trusted, ...), the error text is the line the client writes to its error
// output ("curl: (7) Failed to connect to ..."), and an HTTP error status is
// not a failure (exit code 0, the answer kept as with the client).
//
// Every request verifies the server's certificate and host name; there is no
// way to turn that off. A CA file (the request's, else the client's) adds a
// trusted certificate to the system's. Files named by a request (-o, -F @,
// -d @) go through the Runtime's file system, so "mem:" paths work.
//
// A service of the Runtime: rt.service<kob::net::HttpClient>().
#pragma once

#include <cstdint>
#include <string>

#include "platform/lang/runtime.h"
#include "platform/net/http_request.h"

namespace kob::net {

struct HttpResult {
  int exitCode = 0;       // 0 done; else the libcurl code, the client's exit code
  std::string output;     // the answer, when not written to the request's file
  std::string errorText;  // the client's error output, lines ending in "\n"
  long httpStatus = 0;    // the server's status; 0 when no answer came
  std::string contentType;    // as the server announced it; "" when it did not
  int64_t contentLength = -1;  // the size the server announced; -1 when it did not
  bool cancelled = false;      // the request's `cancel` ended it
};

class HttpClient {
 public:
  explicit HttpClient(Runtime& rt) : rt_(rt) {}

  // A PEM file of certificates trusted besides the system's, for requests
  // that name none; empty: the system's only.
  void setCaFile(std::string path) { caFile_ = std::move(path); }
  const std::string& caFile() const { return caFile_; }

  // Runs the request and waits for its end (bounded only by the request's
  // time-outs).
  HttpResult perform(const HttpRequest& request);

 private:
  Runtime& rt_;
  std::string caFile_;
};

}  // namespace kob::net
