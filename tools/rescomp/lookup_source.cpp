// LookupSource: lookup tables as serialised arrays of texts.
#include "tools/rescomp/lookup_source.h"

#include <algorithm>

#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

// Writes one text value in the header's encoding, counting trailing blanks instead of storing
// them: "AB  " gives kept 2 and blanks 2, so 0x1E, 2, 2, 'A', 'B'.
void putText(std::string& out, const std::string& s, const SourceLine& line) {
  if (s.empty()) {
    out.push_back(0x1D);
    return;
  }
  // For an all-blank text find_last_not_of gives npos, so kept is 0 and every character counts as
  // a blank: "   " becomes 0x1E, 0, 3.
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

// One entry: a quoted text or nil.
void putEntry(std::string& body, SourceLine& line) {
  // The first word is read from a copy, so `line` still stands before the opening quote when
  // quoted() reads it.
  SourceLine probe = line;
  if (probe.word() == "nil") {
    line.word();
    line.expectEnd();
    body.push_back(0x00);
    return;
  }
  putText(body, line.quoted("voce"), line);
}

}  // namespace

std::string LookupSource::compile(std::string_view text, const std::string& file) {
  std::string body;
  int count = 0;
  forEachSourceLine(text, file, [&](SourceLine& line) {
    if (line.isEmpty()) return;
    // The count is checked before the entry is written, so the count byte at the end always fits;
    // the 256th entry throws.
    if (++count > 255) line.fail("più di 255 voci");
    putEntry(body, line);
  });
  // A source with no entries still yields the two header bytes, with a count of 0.
  return std::string{0x0E, static_cast<char>(count)} + body;
}

}  // namespace kob::rescomp
