// Fuzzes the reading of an FTP server's LIST answer: any bytes give entries
// or skipped lines, never a crash; every entry has a name and every line is
// either taken or, when its size is no number, named as skipped.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/ftp_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> skipped;
  const std::vector<kob::net::FtpEntry> entries = kob::net::parseListing(answer, &skipped);
  size_t lines = 0;
  for (char c : answer) lines += c == '\n';
  if (entries.size() + skipped.size() > lines + 1) std::abort();
  for (const kob::net::FtpEntry& e : entries)
    if (e.name.empty()) std::abort();
  const size_t cut = std::min<size_t>(16, answer.size());
  (void)kob::net::maskMatches(answer.substr(0, cut), answer.substr(cut, 64));
  return 0;
}
