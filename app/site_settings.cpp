// The installation's settings file.
#include "app/site_settings.h"

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::app {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

Value settingValue(std::string_view text) {
  const std::string upper = upperName(text);
  if (upper == ".T.") return Value::logical(true);
  if (upper == ".F.") return Value::logical(false);
  return Value::text(text);
}

}  // namespace

int SiteSettings::apply(Runtime& rt, std::string_view text) {
  int set = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    const size_t eq = line.find('=');
    if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, eq));
    if (name.empty()) continue;
    rt.settings().others[upperName(name)] = settingValue(trimmed(line.substr(eq + 1)));
    ++set;
  }
  return set;
}

int SiteSettings::load(Runtime& rt, std::string_view path) {
  std::error_code ec;
  auto text = rt.service<files::FileSystem>().readAll(path, ec);
  return text ? apply(rt, *text) : 0;
}

}  // namespace kob::app
