// The journal's number of an issued invoice.
#include "books/felimport/sales_number.h"

#include "platform/core/text.h"

namespace kob::felimport {

std::optional<std::string> journalNumber(const std::string& number, const std::string& prefix,
                                         const std::string& suffix) {
  std::string n = trimmed(number);
  const std::string left = trimmed(prefix), right = trimmed(suffix);
  // The prefix is removed only at the start and must match case. The suffix cuts at its first
  // occurrence, in any case. Example: "123/A" with suffix "/" gives "123", padded to "000123". "0"
  // and seven digits give nothing.
  if (!left.empty() && n.starts_with(left)) n.erase(0, left.size());
  if (!right.empty())
    if (const size_t at = upperAscii(n).find(upperAscii(right)); at != std::string::npos) n.erase(at);
  n = trimmed(n);
  if (n.empty() || n.size() > 6 || !digitsOnly(n) || std::stol(n) == 0) return std::nullopt;
  return std::string(6 - n.size(), '0') + n;
}

}  // namespace kob::felimport
