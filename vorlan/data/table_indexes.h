// The indexes of a dictionary table, on the current work area (open
// exclusively): VRL_INDEXOPEN opens the structural index file, creates every
// tag when it is missing and recreates them all when their number differs
// from the definition (or a rebuild is asked, after which the table is
// closed); VRL_INDEXCREATE builds one tag under a progress window
// "Rigenerazione indice". Tags are named by the entry, or alias + ordinal; each
// leaves out deleted records and keeps the entry's condition; "u" makes it
// unique.
#pragma once

#include <string_view>
#include <vector>

#include "platform/dbf/table_order.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_definition.h"

namespace kob::data {

bool openIndexes(Runtime& rt, const TableDefinition& def, bool rebuild);
bool createIndexEntry(Runtime& rt, const IndexEntry& entry, int ordinal);
// The tags the definition gives a table opened under `alias`, as the engine
// is told them before the table is opened (the only expressions it compiles).
std::vector<dbf::TagDefinition> tagDefinitions(const TableDefinition& def, std::string_view alias);

}  // namespace kob::data
