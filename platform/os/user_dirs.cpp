// The documents folder of the desktop's user-directory rules.
#include "platform/os/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kob::os {

namespace {

constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The text between the double quotes of `value`, backslash escapes undone;
// "" when it is not quoted.
std::string unquoted(std::string_view value) {
  if (value.size() < 2 || value.front() != '"') return {};
  std::string out;
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') return out;
    if (c == '\\' && i + 1 < value.size()) {
      out += value[++i];
      continue;
    }
    out += c;
  }
  return {};  // no closing quote
}

// "$HOME/x" or "${HOME}/x" with `home` in its place; an absolute path as it
// is; anything else (another variable, a relative path) is not usable.
std::string expanded(const std::string& path, const std::string& home) {
  for (std::string_view prefix : {std::string_view("$HOME"), std::string_view("${HOME}")})
    if (path.rfind(prefix, 0) == 0 && (path.size() == prefix.size() || path[prefix.size()] == '/'))
      return home.empty() ? std::string() : home + path.substr(prefix.size());
  return !path.empty() && path[0] == '/' ? path : std::string();
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string documentsDirOf(const std::string& userDirs, const std::string& home) {
  std::string found;
  std::istringstream lines(userDirs);
  for (std::string line; std::getline(lines, line);) {
    std::string_view l(line);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.rfind(kKey, 0) != 0) continue;
    l.remove_prefix(kKey.size());
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.empty() || l.front() != '=') continue;
    l.remove_prefix(1);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    const std::string path = expanded(unquoted(l), home);
    if (!path.empty()) found = withoutTrailingSlash(path);  // the last line wins, as in the shell
  }
  return found;
}

std::string documentsFolder(const EnvLookup& env) {
  const char* homeValue = env("HOME");
  const std::string home = homeValue && *homeValue == '/' ? withoutTrailingSlash(homeValue) : std::string();
  const char* configValue = env("XDG_CONFIG_HOME");
  std::string config = configValue && *configValue == '/' ? std::string(configValue) : std::string();
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty()) {
    const std::string dir = documentsDirOf(readText(withoutTrailingSlash(config) + "/user-dirs.dirs"), home);
    if (!dir.empty()) return dir;
  }
  return home.empty() ? std::string() : home + "/Documents";
}

}  // namespace kob::os
