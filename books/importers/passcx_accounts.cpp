// The account codes of the other package's exports mapped to the chart.
#include "books/importers/passcx_accounts.h"

#include "platform/core/text.h"

namespace kob::importers::passcx {

namespace {

std::string_view part(std::string_view s, size_t from, size_t count) {
  return from < s.size() ? s.substr(from, count) : std::string_view();
}

// Two digits, zero-padded (blanks: "00"); empty when the text is longer or not digits.
std::string twoDigits(std::string_view text) {
  std::string_view t = trimmedView(text);
  while (t.size() > 2 && t.front() == '0') t.remove_prefix(1);
  if (t.size() > 2 || (!t.empty() && !digitsOnly(t))) return {};
  return std::string(2 - t.size(), '0') + std::string(t);
}

}  // namespace

std::string chartCode(std::string_view account) {
  if (account.empty() || account[0] < '0' || account[0] > '9') return {};
  const std::string master = twoDigits(part(account, 1, 2));
  const std::string sub = twoDigits(part(account, 3, 5));
  if (master.empty() || sub.empty()) return {};
  const std::string group = account[0] == '0' ? "10" : "0" + std::string(1, account[0]);
  return group + master + sub;
}

common::PartyKind accountKind(std::string_view text, std::string_view customers, std::string_view suppliers) {
  const std::string_view master = part(text, 1, 3);
  if (master == customers) return common::PartyKind::Customer;
  if (master == suppliers) return common::PartyKind::Supplier;
  return common::PartyKind::Account;
}

}  // namespace kob::importers::passcx
