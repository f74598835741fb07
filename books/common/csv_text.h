// Reading of the ";"-separated texts the program ships (municipalities,
// pilot company): one record a line, LF or CR LF, no quoting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::common {

// The columns of one line, split at every ";" (an empty line gives one
// empty column).
std::vector<std::string> splitColumns(std::string_view line);

// The line that starts at `pos`, without its end (LF or CR LF); `pos` moves
// past it, to text.size() after the last line.
std::string_view nextLine(std::string_view text, size_t& pos);

}  // namespace kob::common
