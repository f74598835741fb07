// Writing the journal's tables by name, and the homes of what the journal's
// sources use beside it: the table visit, the named variables and the text
// helpers.
#pragma once

#include <string_view>

#include "platform/core/text.h"
#include "platform/core/value.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::journal {

// Writes the named field of the current record; a field the table does not
// have is not written.
void putField(dbf::WorkArea& a, std::string_view name, const Value& v);

}  // namespace kob::journal
