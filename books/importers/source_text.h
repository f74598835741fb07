// The text of an outside file as the tables keep it: a file written in UTF-8
// is converted to the tables' code page, and a byte that no text of a table
// holds (a control byte other than the tab, DEL, 0xFF) is named so that its
// line is refused rather than stored.
#pragma once

#include <string>
#include <string_view>

namespace kob::importers {

// Whether `bytes` are valid UTF-8 holding at least one character beyond
// ASCII (a file of plain ASCII is the same in either encoding).
bool writtenInUtf8(std::string_view bytes);

// The line converted to the code page when the file is UTF-8 (characters
// the code page lacks become their plain letter, else "?").
std::string tableText(std::string_view line, bool utf8);

// The first byte of `text` that no stored text may hold, named with its
// position ("carattere di controllo 0x1B in posizione 7"); "" when none.
std::string foreignByte(std::string_view text);

}  // namespace kob::importers
