// The plain request text and the service's time stamps.
#include "books/intermediary/plain_request.h"

#include <openssl/crypto.h>

namespace kob::intermediary {

// Each of the five XML special characters becomes its entity and other bytes pass unchanged, so
// "a<b" gives "a&lt;b".
std::string escapedXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Only the text is escaped; the name is written as given. Returns *this so that calls chain.
PlainRequest& PlainRequest::add(std::string_view name, std::string_view text) {
  text_ += "<" + std::string(name) + ">" + escapedXml(text) + "</" + std::string(name) + ">";
  return *this;
}

PlainRequest::~PlainRequest() {
  if (!text_.empty()) OPENSSL_cleanse(text_.data(), text_.size());
}

// Counts days from 31 December 1969 by Julian day: a date two days after it gives 2 days and
// 172800.
long long PlainRequest::timestamp(const Date& d) {
  const long long days = d.julian() - Date::fromYmd(1969, 12, 31).julian();
  return days * 86400;
}

}  // namespace kob::intermediary
