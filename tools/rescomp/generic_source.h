// GenericSource: compiles the generic record syntax (forms, layouts and any
// other record) into a RecordImage. One item per line, "<type> <name> <value>";
// the name documents the item and is not written. The syntax is described at
// the top of rescomp's main.cpp.
#pragma once

#include <string>
#include <string_view>

#include "tools/rescomp/record_image.h"

namespace kob::rescomp {

class GenericSource {
 public:
  // Throws SourceError on the first fault.
  static RecordImage compile(std::string_view text, const std::string& file);
};

}  // namespace kob::rescomp
