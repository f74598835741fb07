// The indexes of a dictionary table, on the current work area (open
// exclusively): VRL_INDEXOPEN opens the structural index file, creates every
// tag when it is missing and recreates them all when their number differs
// from the definition (or a rebuild is asked, after which the table is
// closed); VRL_INDEXCREATE builds one tag under a progress window
// "Rigenerazione indice". Tags are named by the entry, or alias + ordinal; each
// leaves out deleted records and keeps the entry's condition; "u" makes it
// unique.
#pragma once

#include "platform/lang/runtime.h"
#include "vorlan/data/table_definition.h"

namespace kob::data {

bool openIndexes(Runtime& rt, const TableDefinition& def, bool rebuild);
bool createIndexEntry(Runtime& rt, const IndexEntry& entry, int ordinal);

}  // namespace kob::data
