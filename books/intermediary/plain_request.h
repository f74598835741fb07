// PlainRequest: the text of a request to the intermediary's service before
// encryption, a sequence of elements without a root
// ("<password>...</password><azienda>...</azienda>..."), each text with the
// five XML entities applied; and the service's time stamps.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace kob::intermediary {

class PlainRequest {
 public:
  // Appends <name>text</name>, the text escaped.
  PlainRequest& add(std::string_view name, std::string_view text);
  const std::string& text() const { return text_; }
  // Wipes the text (it holds the password).
  ~PlainRequest();

  // The number of days after 31 December 1969 times 86400: 1 January 1970
  // gives 86400, 31 December 1969 gives 0.
  static long long timestamp(const Date& d);

 private:
  std::string text_;
};

std::string escapedXml(std::string_view text);

}  // namespace kob::intermediary
