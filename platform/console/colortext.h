// The console's colour texts: an attribute byte written as foreground "/"
// background with the letters N (black), B (blue), G (green), BG (cyan),
// R (red), RB (magenta), GR (brown), W (white), "+" for a bright foreground
// and "*" for a bright background: 0x1F is "W+/B", 0xE0 is "N/GR*".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kob {

std::string colourText(uint8_t attr);

// Reads one colour pair: letters as above in any order within a half, or
// numbers 0..15 ("15/1"); a missing background is black. Case and blanks are
// ignored. Nothing for a text that is not a colour pair.
std::optional<uint8_t> parseColourText(std::string_view text);

}  // namespace kob
