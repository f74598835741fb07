// Registers the program's shared utility functions by name for expressions in
// forms, layouts and menus: text, array and date helpers, command-line
// switches, identifier and e-mail checks, entity coding, base-36 numbers,
// amounts in words, line files, folder listings and token rows.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::util {

void registerUtilFunctions(Runtime& rt);

}  // namespace kob::util
