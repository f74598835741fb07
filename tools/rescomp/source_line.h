// SourceLine: reads the parts of one line of a resource source, left to right:
// blank-separated words, whole numbers with a range check, and a quoted text.
//
// A quoted text runs from the first double quote after the words read so far
// to the last double quote of the line, with no escapes, so expressions keep
// their own quotes: `file "="afa"+codaz"` holds `="afa"+codaz`. It is UTF-8 in
// the source and comes back as Windows-1252; a character the code page lacks
// is an error. A word that begins with "#" starts a comment that ends the line
// (not inside a quoted text). Every fault throws SourceError with the place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/rescomp/source_error.h"

namespace kob::rescomp {

class SourceLine {
 public:
  SourceLine(std::string file, int line, std::string_view text);

  // True for a blank line or a comment line.
  bool isEmpty() const;
  // The next word, or "" at the end of the line (or at a comment).
  std::string_view word();
  // The next word, which must be there.
  std::string_view requireWord(std::string_view what);
  // The next word as a whole number in [lo, hi] (decimal, or hex after "0x").
  int64_t number(std::string_view what, int64_t lo, int64_t hi);
  // The quoted text that ends the line, in Windows-1252.
  std::string quoted(std::string_view what);
  bool atEnd();
  // Fails unless the line has been read to its end.
  void expectEnd();
  // The column where the next word starts, for callers that split lines.
  std::string_view rest() const { return text_.substr(pos_); }

  [[noreturn]] void fail(const std::string& message) const;
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  void skipBlanks();

  std::string file_;
  int line_;
  std::string_view text_;
  size_t pos_ = 0;
};

// Calls `each` with every line of a source text as a SourceLine numbered from
// 1, and returns how many there were; a final line break ends the last line
// (it does not begin an empty one).
template <class Each>
int forEachSourceLine(std::string_view text, const std::string& file, Each&& each) {
  int lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    SourceLine line(file, ++lineNo, text.substr(start, nl - start));
    each(line);
    start = nl + 1;
  }
  return lineNo;
}

// UTF-8 to Windows-1252; returns false (and the 0-based byte position in `bad`)
// when the text is not valid UTF-8 or holds a character the code page lacks.
bool utf8ToCp1252(std::string_view utf8, std::string& out, size_t& bad);

}  // namespace kob::rescomp
