// The low-level file functions of expressions, on numbered handles
// (HandleTable) over the FileSystem of the Runtime; "mem:" paths work in all of
// them, and every file name goes through conventionalName() first. Failures
// set FERROR() and return the failure value (-1, .F., ""); arguments of the
// wrong type raise BASE "Argument error".
//   FOPEN(name [, mode 0 read | 1 write | 2 read-write, sharing bits ignored]) -> handle | -1
//   FCREATE(name [, attribute]) -> handle | -1 (created or emptied, read-write)
//   FCLOSE(handle) -> .T./.F.
//   FREAD(handle, @buffer, n) -> bytes read into the start of buffer (at most its length)
//   FREADSTR(handle, n) -> up to n bytes, cut at the first NUL
//   FWRITE(handle, text [, n]) -> bytes written
//   FSEEK(handle, offset [, origin 0 start | 1 current | 2 end]) -> new position
//   FERROR() -> error code of the last file function (0: none)
//   FILE(name or mask) -> .T. when a matching file exists
//   FERASE(name) -> 0 | -1
//   FRENAME(old, new) -> 0 | -1 (fails when new exists)
//   DIRECTORY(mask [, attributes "D" folders, "H" hidden]) -> {{name, size, date, time, attr}, ...}
//   MEMOREAD(name) -> the whole file, "" when missing
//   MEMOWRIT(name, text) -> .T./.F. (the text exactly, nothing added)
#pragma once

#include <string>
#include <string_view>

#include "platform/core/settings.h"
#include "platform/lang/runtime.h"

namespace kob::files {

// A file name as the file functions use it: with SET DIRSEPARATOR "/", every
// backslash becomes "/"; with SET TRIMFILENAME, blanks around the whole name and
// around its base name and extension go ("tab001  .dbf" -> "tab001.dbf").
std::string conventionalName(const Settings& settings, std::string_view name);

void registerFileFunctions(Runtime& rt);

}  // namespace kob::files
