// The work-area part of the DBF fuzz target: a table with a memo field and
// three tags, made by the program in memory, optionally damaged by the input
// (bytes overwritten in the table, memo or index file), opened through a
// work area and driven by the input: appends, replacements of fields and
// memos, deletions, movement and seeks in every order, commits.
//
// Findings (abort): a crash, hang or leak (the sanitizers'); an error an index
// stored without the caller having been told (raised through the handler);
// on undamaged files, any error at all or orders that no longer match the
// records. Key and FOR expressions are always the program's own: an index
// whose tags differ from them is built again, never read from the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kob::fuzz {

void driveWorkArea(const uint8_t* data, size_t size);

}  // namespace kob::fuzz
