// GenericSource: compiles the generic record syntax (forms, layouts and any
// other record) into a RecordImage. One item per line, "<type> <name> <value>";
// the name documents the item and is not written. The syntax is described at
// the top of rescomp's main.cpp.
#pragma once

#include <string>
#include <string_view>

#include "tools/rescomp/record_image.h"
#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

class GenericSource {
 public:
  // Throws SourceError on the first fault.
  static RecordImage compile(std::string_view text, const std::string& file);
};

// Writes the value of one typed item read from `line` (the type word already
// read) into `out`. Shared with the table syntax. Returns false when `type` is
// not an item type.
bool putTypedItem(std::string_view type, SourceLine& line, RecordImage& out);

}  // namespace kob::rescomp
