// VRL_DBPACK: removes the deleted records of a table by copying the live
// ones, in natural order, into a work table of its own ("<table>__temp__"),
// then swapping it in: the original is renamed to "<table>__old__", the copy
// takes the table's name, the old files go. The original is untouched until
// the copy is complete. Leftovers of an interrupted pack are recovered first:
// an "__old__" without the table is renamed back; an "__old__" beside the
// table means the swap was done, so it is dropped; an unfinished "__temp__"
// copy is dropped (the original is whole). The index file goes with the old
// files: the caller rebuilds the indexes. Progress window "Ricostruzione
// archivio".
#pragma once

#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::data {

bool packTable(Runtime& rt, std::string_view file, std::string_view alias, std::string_view driver);

}  // namespace kob::data
