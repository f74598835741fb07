// HttpClient: one libcurl easy handle per request.
#include "platform/net/http_client.h"

#include <curl/curl.h>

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

size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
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

}  // namespace

HttpResult HttpClient::perform(const HttpRequest& req) {
  HttpResult res;
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    addError(res, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
    return res;
  }
  CURL* h = easy.get();
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  std::string answer;
  curl_easy_setopt(h, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "curl/" LIBCURL_VERSION);
  if (req.timeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, req.timeoutSeconds);
  if (req.connectTimeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, req.connectTimeoutSeconds);

  // Extra trusted certificates: the system's bundle followed by the CA file.
  std::string bundle;
  const std::string& caFile = req.caFile.empty() ? caFile_ : req.caFile;
  if (!caFile.empty()) {
    std::error_code ec;
    std::optional<std::string> extra = fs.readAll(caFile, ec);
    if (!extra) {
      addError(res, CURLE_SSL_CACERT_BADFILE, "error setting certificate file: " + caFile);
      return res;
    }
    bundle = readDiskFile(curl_version_info(CURLVERSION_NOW)->cainfo) + "\n" + *extra;
    curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
  }

  // Body: multipart fields, or form data from a text or a file.
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  std::string body;
  if (!req.form.empty()) {
    mime.reset(curl_mime_init(h));
    for (const HttpRequest::FormField& f : req.form) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      curl_mime_name(part, f.name.c_str());
      if (!f.isFile) {
        curl_mime_data(part, f.value.data(), f.value.size());
        continue;
      }
      std::error_code ec;
      std::optional<std::string> content = fs.readAll(f.value, ec);
      if (!content) {
        addError(res, CURLE_READ_ERROR, "Failed to open/read local data from file/application");
        return res;
      }
      curl_mime_data(part, content->data(), content->size());
      curl_mime_filename(part, baseName(f.value).c_str());
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  } else if (req.body || req.bodyFile) {
    if (req.bodyFile) {
      std::error_code ec;
      std::optional<std::string> content = fs.readAll(*req.bodyFile, ec);
      if (!content)
        res.errorText += "Warning: Couldn't read data from file \"" + *req.bodyFile +
                         "\", this makes an empty POST.\n";
      for (char c : content.value_or(std::string()))
        if (c != '\r' && c != '\n') body.push_back(c);
    } else {
      body = *req.body;
    }
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  }
  if (!req.method.empty()) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, req.method.c_str());

  CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &res.httpStatus);
  if (!req.outputFile.empty()) {
    if (code == CURLE_OK || !answer.empty()) {
      std::error_code ec;
      if (!fs.writeAll(req.outputFile, answer, ec) && code == CURLE_OK) code = CURLE_WRITE_ERROR;
    }
  } else {
    res.output = std::move(answer);
  }
  if (code != CURLE_OK) {
    std::string message = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    if (code == CURLE_WRITE_ERROR && !errorBuffer[0]) message = "Failure writing output to destination";
    addError(res, code, message);
  }
  return res;
}

}  // namespace kob::net
