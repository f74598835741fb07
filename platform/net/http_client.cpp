// HttpClient: one libcurl easy handle per request.
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/files/filesystem.h"

namespace kob::net {

namespace {

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// The answer as it comes, up to its cap.
struct Answer {
  std::string bytes;
  uint64_t cap = 0;
  bool overflow = false;
};

size_t collect(char* data, size_t size, size_t count, void* target) {
  auto* answer = static_cast<Answer*>(target);
  const size_t n = size * count;
  if (answer->bytes.size() + n > answer->cap) {
    answer->overflow = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  answer->bytes.append(data, n);
  return n;
}

std::string baseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string readDiskFile(const char* path) {
  if (!path) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void addError(HttpResult& r, CURLcode code, const std::string& message) {
  r.exitCode = static_cast<int>(code);
  r.errorText += "curl: (" + std::to_string(static_cast<int>(code)) + ") " + message + "\n";
}

// What one request keeps alive while libcurl runs it.
struct Transfer {
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  std::string bundle;
  std::string body;
  Answer answer;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  const std::function<bool()>* cancel = nullptr;
  bool cancelled = false;
};

// libcurl's progress call: the request's `cancel` asked; non-zero ends the
// transfer.
int progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(data);
  if (t->cancel && (*t->cancel)()) t->cancelled = true;
  return t->cancelled ? 1 : 0;
}

void setCommonOptions(Transfer& t, const HttpRequest& req) {
  CURL* h = t.easy.get();
  curl_easy_setopt(h, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, req.httpsOnly ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, req.httpsOnly ? "https" : "http,https");
  t.answer.cap = req.maxAnswerBytes;
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxAnswerBytes));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t.answer);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "curl/" LIBCURL_VERSION);
  if (req.timeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, req.timeoutSeconds);
  if (req.connectTimeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, req.connectTimeoutSeconds);
  if (req.lowSpeedBytes > 0 && req.lowSpeedSeconds > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, req.lowSpeedBytes);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, req.lowSpeedSeconds);
  }
  if (req.cancel) {
    t.cancel = &req.cancel;
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  }
  if (!req.method.empty()) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, req.method.c_str());
}

// Trusts the system's certificates and those of `caFile`. The file's
// certificates replace the built-in bundle file, so the system's stay trusted
// through the certificate folder, or are put in front of the file's when the
// library has no folder.
bool addTrustedCertificates(Transfer& t, files::FileSystem& fs, const std::string& caFile, HttpResult& res) {
  if (caFile.empty()) return true;
  std::error_code ec;
  std::optional<std::string> extra = fs.readAll(caFile, ec);
  if (!extra) {
    addError(res, CURLE_SSL_CACERT_BADFILE, "error setting certificate file: " + caFile);
    return false;
  }
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  t.bundle = info->capath ? *extra : readDiskFile(info->cainfo) + "\n" + *extra;
  if (info->capath) curl_easy_setopt(t.easy.get(), CURLOPT_CAPATH, info->capath);
  curl_blob blob{t.bundle.data(), t.bundle.size(), CURL_BLOB_NOCOPY};
  curl_easy_setopt(t.easy.get(), CURLOPT_CAINFO_BLOB, &blob);
  return true;
}

// Multipart fields; a file that cannot be read fails as the client does (26).
bool attachForm(Transfer& t, files::FileSystem& fs, const HttpRequest& req, HttpResult& res) {
  t.mime.reset(curl_mime_init(t.easy.get()));
  for (const HttpRequest::FormField& f : req.form) {
    curl_mimepart* part = curl_mime_addpart(t.mime.get());
    curl_mime_name(part, f.name.c_str());
    if (!f.isFile) {
      curl_mime_data(part, f.value.data(), f.value.size());
      continue;
    }
    std::error_code ec;
    std::optional<std::string> content = fs.readAll(f.value, ec);
    if (!content) {
      addError(res, CURLE_READ_ERROR, "Failed to open/read local data from file/application");
      return false;
    }
    curl_mime_data(part, content->data(), content->size());
    curl_mime_filename(part, baseName(f.value).c_str());
  }
  curl_easy_setopt(t.easy.get(), CURLOPT_MIMEPOST, t.mime.get());
  return true;
}

// Form data from a text, or from a file without its line breaks; a file that
// cannot be read makes an empty body with the client's warning.
void attachBody(Transfer& t, files::FileSystem& fs, const HttpRequest& req, HttpResult& res) {
  if (req.bodyFile) {
    std::error_code ec;
    std::optional<std::string> content = fs.readAll(*req.bodyFile, ec);
    if (!content)
      res.errorText += "Warning: Couldn't read data from file \"" + *req.bodyFile + "\", this makes an empty POST.\n";
    for (char c : content.value_or(std::string()))
      if (c != '\r' && c != '\n') t.body.push_back(c);
  } else {
    t.body = *req.body;
  }
  curl_easy_setopt(t.easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  curl_easy_setopt(t.easy.get(), CURLOPT_POSTFIELDS, t.body.data());
}

// The answer to the request's file (when anything came or the request
// succeeded) or to the result; a file that cannot be written fails with 23.
CURLcode storeAnswer(Transfer& t, files::FileSystem& fs, const HttpRequest& req, CURLcode code, HttpResult& res) {
  if (t.answer.overflow) {
    std::snprintf(t.errorBuffer, sizeof t.errorBuffer, "Maximum file size exceeded");
    return CURLE_FILESIZE_EXCEEDED;
  }
  if (req.outputFile.empty()) {
    res.output = std::move(t.answer.bytes);
    return code;
  }
  if (code != CURLE_OK && t.answer.bytes.empty()) return code;
  std::error_code ec;
  if (!fs.writeAll(req.outputFile, t.answer.bytes, ec) && code == CURLE_OK) {
    std::snprintf(t.errorBuffer, sizeof t.errorBuffer, "Failure writing output to destination");
    return CURLE_WRITE_ERROR;
  }
  return code;
}

}  // namespace

HttpResult HttpClient::perform(const HttpRequest& req) {
  HttpResult res;
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  Transfer t;
  t.easy.reset(curl_easy_init());
  if (!t.easy) {
    addError(res, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
    return res;
  }
  setCommonOptions(t, req);
  if (!addTrustedCertificates(t, fs, req.caFile.empty() ? caFile_ : req.caFile, res)) return res;
  if (!req.form.empty()) {
    if (!attachForm(t, fs, req, res)) return res;
  } else if (req.body || req.bodyFile) {
    attachBody(t, fs, req, res);
  }
  CURLcode code = curl_easy_perform(t.easy.get());
  curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &res.httpStatus);
  const char* type = nullptr;
  if (curl_easy_getinfo(t.easy.get(), CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) res.contentType = type;
  curl_off_t length = -1;
  if (curl_easy_getinfo(t.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) res.contentLength = length;
  res.cancelled = t.cancelled;
  if (t.cancelled) std::snprintf(t.errorBuffer, sizeof t.errorBuffer, "Operation cancelled");
  code = storeAnswer(t, fs, req, code, res);
  if (code != CURLE_OK) addError(res, code, t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code));
  return res;
}

}  // namespace kob::net
