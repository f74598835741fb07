// DISPLOGO: the logo drawn at start in the application's first colour slot:
// nine rows centred on the screen (six of block letters, the product line,
// the version and build, the maker's notice with the current year).
#pragma once

#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::archives {

// The nine lines (UTF-32, for the screen's glyphs) for `year`.
std::vector<std::u32string> logoLines(int year);

void drawLogo(Runtime& rt);

}  // namespace kob::archives
