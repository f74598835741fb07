// LookupTable: reads a lookup table (the fixed code lists shown by the pick
// lists) from its value serialisation: 0x0E and a count byte, then that many
// values, each 0x0B with a length byte and the text, 0x1D (empty text), 0x1E
// with a length byte, a blank count byte and the text (the blanks follow it),
// or 0x00 (nothing). Arrays may nest.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/value.h"

namespace kob::res {

class LookupTable {
 public:
  // The decoded value (an array for every lookup table); nothing when the
  // bytes are cut short, hold an unknown code or have bytes left over.
  static std::optional<Value> decode(std::string_view bytes);
};

}  // namespace kob::res
