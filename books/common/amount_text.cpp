// Amounts with the decimal comma, and the message of a document whose
// figures do not agree.
#include "books/common/amount_text.h"

#include <algorithm>

#include "platform/core/cents.h"

namespace kob::common {

std::string italianAmount(int64_t cents) { return Cents::whole(cents).italian(); }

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
