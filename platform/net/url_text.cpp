// Finding the user-information part of web addresses.
#include "platform/net/url_text.h"

#include <cctype>

namespace kob::net {
namespace {

// Where the user information of the address starting at `schemeEnd` (just
// after "://") ends: the position of its "@", or npos when it has none.
size_t credentialsEnd(std::string_view text, size_t schemeEnd) {
  for (size_t i = schemeEnd; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '@') return i;
    if (c == '/' || c == '?' || c == '#' || c == ' ' || c == '"' || c == '\n' || c == '\r' || c == '\t')
      return std::string_view::npos;
  }
  return std::string_view::npos;
}

std::string rewrite(std::string_view text, std::string_view replacement) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find("://"); at != std::string_view::npos; at = text.find("://", from)) {
    const size_t start = at + 3;
    out.append(text.substr(from, start - from));
    from = start;
    const size_t end = credentialsEnd(text, start);
    if (end == std::string_view::npos) continue;
    out.append(replacement);
    from = end + 1;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

std::string withoutCredentials(std::string_view url) { return rewrite(url, ""); }

std::string credentialsMasked(std::string_view text) { return rewrite(text, "***@"); }

bool isHttpsAddress(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

}  // namespace kob::net
