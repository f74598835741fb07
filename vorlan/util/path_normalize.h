// Folder names as the program keeps them: "/" separators and a final "/",
// except the in-memory root "mem:", which stays as written.
#pragma once

#include <string>
#include <string_view>

namespace kob::util {

// "C:\dati\x" -> "C:/dati/x/"; "" stays ""; "mem:" stays "mem:"; "mem:tmp"
// gets its final "/".
std::string pathNormalize(std::string_view path);

}  // namespace kob::util
