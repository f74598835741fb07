// Record helpers of the current work area: DBGETVALUE (an expression on the
// record of a key, the record pointer restored), DBORDSEEK (a seek in another
// order, the controlling order restored), DBSEEKWF (skip while/for),
// DBGETSETFILTER and DBGETSETRELATIONS (read and replace), COPYREC (a record
// copied field by field, by position, from another area).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::data {

// Seeks `key` (in order `order` when > 0) and evaluates `expr` there; when
// nothing is found it is evaluated on the end-of-file record (blank fields).
Value dbGetValue(Runtime& rt, const Value& key, std::string_view expr, int order = 0, bool last = false);
bool dbOrdSeek(Runtime& rt, const Value& key, bool soft, int order, bool last = false);
bool dbSeekWhileFor(Runtime& rt, std::string_view whileExpr, std::string_view forExpr);
// Returns the old filter text; a non-empty `text` sets the filter, else clears it.
std::string dbGetSetFilter(Runtime& rt, std::string_view text);
// Returns the relations of the current area as {child area, key text} pairs;
// with `replace`, clears them and sets `pairs`.
std::vector<std::pair<int, std::string>> dbGetSetRelations(Runtime& rt, const std::vector<std::pair<int, std::string>>* replace);
// Copies the current record of `source` into the current area by position;
// with a key, seeks it in the source first (not found: nothing done); with
// `append`, appends a record to the target first.
void copyRecord(Runtime& rt, std::string_view source, const Value& key, bool append);

}  // namespace kob::data
