// Base names and numbered free names for files from outside.
#include "books/einvoice/file_names.h"

#include "platform/core/text.h"

namespace kob::einvoice {

std::string FileNames::baseName(std::string_view name) {
  std::string s = trimmed(name);
  const size_t cut = s.find_last_of("/\\");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  while (s.find("..") != std::string::npos) s.erase(s.find(".."), 1);
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32 && c != ':') out.push_back(c);
  if (out == "." || out.empty()) return "";
  return out;
}

std::string FileNames::numbered(const std::string& name, const std::function<bool(const std::string&)>& taken) {
  if (!taken(name)) return name;
  const size_t dot = name.find('.', 1);
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string tail = dot == std::string::npos ? "" : name.substr(dot);
  for (int n = 1;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + tail;
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace kob::einvoice
