// Amounts with the decimal comma, and the message of a document whose
// figures do not agree.
#include "books/common/amount_text.h"

#include <algorithm>

namespace kob::common {

std::string italianAmount(int64_t cents) {
  // The magnitude as unsigned, so that the smallest int64_t has one too.
  const bool negative = cents < 0;
  uint64_t rest = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  std::string reversed;
  reversed.push_back(static_cast<char>('0' + rest % 10));
  reversed.push_back(static_cast<char>('0' + rest / 10 % 10));
  reversed.push_back(',');
  rest /= 100;
  for (int digits = 0; digits == 0 || rest > 0; ++digits, rest /= 10) {
    if (digits > 0 && digits % 3 == 0) reversed.push_back('.');
    reversed.push_back(static_cast<char>('0' + rest % 10));
  }
  if (negative) reversed.push_back('-');
  return {reversed.rbegin(), reversed.rend()};
}

std::string documentError(const NamedAmount& first, const NamedAmount& second) {
  const std::string a = italianAmount(first.cents), b = italianAmount(second.cents);
  const size_t names = std::max(first.name.size(), second.name.size());
  const size_t amounts = std::max(a.size(), b.size());
  auto line = [&](std::string_view name, const std::string& amount) {
    return std::string(name) + std::string(names - name.size(), ' ') + " : " +
           std::string(amounts - amount.size(), ' ') + amount;
  };
  return "Errore nel documento :" + italianAmount(first.cents - second.cents) + "\n\n" + line(first.name, a) + "\n" +
         line(second.name, b);
}

}  // namespace kob::common
