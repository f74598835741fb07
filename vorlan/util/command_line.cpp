// The program's command-line arguments and the reading of "/X:" switches.
#include "vorlan/util/command_line.h"

#include <cstdlib>

namespace kob::util {

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (upperAscii(text[i]) != upperAscii(prefix[i])) return false;
  return true;
}

}  // namespace

void CommandLine::setArguments(int argc, const char* const* argv) {
  args_.clear();
  // argv[0] is skipped; a null entry is kept as an empty argument, so the positions stay as given.
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i] ? argv[i] : "");
}

std::string CommandLine::switchValue(std::string_view prefix) const {
  // Scanning from the back makes the last matching switch win: "/D:a /d:b" with prefix "/D:" gives
  // "b".
  for (auto it = args_.rbegin(); it != args_.rend(); ++it)
    if (startsWithNoCase(*it, prefix)) return it->substr(prefix.size());
  return {};
}

std::string CommandLine::namedDataRoot() const {
  std::string root = switchValue("/D:");
  // An empty "/D:" value counts as no switch and falls through to the environment variable.
  if (root.empty())
    if (const char* env = std::getenv("KOB_DATA")) root = env;
  return root;
}

}  // namespace kob::util
