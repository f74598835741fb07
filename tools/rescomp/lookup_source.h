// LookupSource: compiles a lookup table source into the value serialisation
// the pick lists read: 0x0E and a count byte, then one value per entry:
// 0x1D empty text; 0x0B, length byte, text; 0x1E, length byte, blank count
// byte, text (a text ending in blanks, the blanks not stored); 0x00 nothing.
//
// Source: one entry per line, a quoted text ("MP01 - contanti") or the word
// nil for an entry that holds nothing; "#" lines are comments. At most 255
// entries, each text at most 255 bytes before its trailing blanks.
#pragma once

#include <string>
#include <string_view>

namespace kob::rescomp {

class LookupSource {
 public:
  // Returns the serialised bytes; throws SourceError on the first fault.
  static std::string compile(std::string_view text, const std::string& file);
};

}  // namespace kob::rescomp
