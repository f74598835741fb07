// Free texts of the invoice-data communication: from the program's code
// page (Windows-1252) to the schema's Latin characters, cut to the
// element's length, written as UTF-8. The characters of the code page
// outside Latin-1 are transliterated ("\x80" (euro) as "EUR", curly quotes
// as straight ones, dashes as "-", the ellipsis as "...", the letters with
// caron as their base letter); control characters become blanks.
#pragma once

#include <string>
#include <string_view>

namespace kob::vatcomm {

// The text trimmed, transliterated and cut to `max` characters, in UTF-8.
std::string dfText(std::string_view cp1252, size_t max);

}  // namespace kob::vatcomm
