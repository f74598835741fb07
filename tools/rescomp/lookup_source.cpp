// LookupSource: lookup tables as serialised arrays of texts.
#include "tools/rescomp/lookup_source.h"

#include <vector>

#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

void putText(std::string& out, const std::string& s, const SourceLine& line) {
  if (s.empty()) {
    out.push_back(0x1D);
    return;
  }
  size_t kept = s.find_last_not_of(' ');
  kept = kept == std::string::npos ? 0 : kept + 1;
  size_t blanks = s.size() - kept;
  if (kept > 255 || blanks > 255) line.fail("testo più lungo di 255 byte");
  if (blanks == 0) {
    out.push_back(0x0B);
    out.push_back(static_cast<char>(kept));
  } else {
    out.push_back(0x1E);
    out.push_back(static_cast<char>(kept));
    out.push_back(static_cast<char>(blanks));
  }
  out.append(s, 0, kept);
}

}  // namespace

std::string LookupSource::compile(std::string_view text, const std::string& file) {
  std::string body;
  int count = 0;
  int lineNo = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view raw = text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    SourceLine line(file, ++lineNo, raw);
    if (line.isEmpty()) continue;
    if (++count > 255) line.fail("più di 255 voci");
    SourceLine probe = line;
    if (probe.word() == "nil") {
      line.word();
      line.expectEnd();
      body.push_back(0x00);
      continue;
    }
    putText(body, line.quoted("voce"), line);
  }
  std::string out;
  out.push_back(0x0E);
  out.push_back(static_cast<char>(count));
  return out + body;
}

}  // namespace kob::rescomp
