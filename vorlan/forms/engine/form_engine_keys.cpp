// Key lists of forms and fields: parsing of the "\xA7"-joined entries.
#include "vorlan/forms/engine/form_engine_keys.h"

#include <charconv>

namespace kob::forms {

namespace {

constexpr char kEntrySeparator = '\xA7';

// The code is the part before "#" and "|", with spaces trimmed. It must parse entirely as an int
// with an optional minus, or the whole entry is dropped. Example: " -8 #Allega|GetPdf()" gives
// code -8, label "Allega", expression "GetPdf()".
std::optional<FormKeyEntry> parseEntry(std::string_view entry) {
  const size_t bar = entry.find('|');
  std::string_view head = entry.substr(0, bar);
  FormKeyEntry out;
  const size_t hash = head.find('#');
  std::string_view code = head.substr(0, hash);
  while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), out.code);
  if (ec != std::errc() || end != code.data() + code.size() || code.empty()) return std::nullopt;
  if (hash != std::string_view::npos) out.label = std::string(head.substr(hash + 1));
  // Only the first "|" splits, so the expression may itself contain "|".
  if (bar != std::string_view::npos) out.expression = std::string(entry.substr(bar + 1));
  return out;
}

}  // namespace

std::vector<FormKeyEntry> parseFormKeys(std::string_view list) {
  std::vector<FormKeyEntry> out;
  // Empty pieces between two separators fail the code check and are skipped.
  while (!list.empty()) {
    const size_t sep = list.find(kEntrySeparator);
    if (auto e = parseEntry(list.substr(0, sep))) out.push_back(std::move(*e));
    if (sep == std::string_view::npos) break;
    list.remove_prefix(sep + 1);
  }
  return out;
}

std::optional<std::string> formKeyExpression(std::string_view list, int code) {
  for (const FormKeyEntry& e : parseFormKeys(list))
    if (e.code == code) return e.expression;
  return std::nullopt;
}

}  // namespace kob::forms
