// Registers the line-file functions that work on numeric file handles:
// FREADLINE, FLOADLINE, FWRITELINE, FADVANCE, FREWIND.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::util {

void registerLineFunctions(Runtime& rt);

}  // namespace kob::util
