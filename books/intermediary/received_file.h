// ReceivedFile: where a file named by the service is written. The name from
// outside is reduced to its base name (no "/", "\" or ".."), the file lands
// inside the given folder, and a name already taken there gets "_1", "_2",
// ... before its first dot ("A.xml.p7m" -> "A_1.xml.p7m").
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::intermediary {

class ReceivedFile {
 public:
  // The free path for `name` in `folder` (ending in "/"); "" when the name
  // has nothing usable.
  static std::string freePath(Runtime& rt, const std::string& folder, std::string_view name);
};

}  // namespace kob::intermediary
