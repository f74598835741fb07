// UPDSTRUCT and UPDIVA: one table of the current company folder brought to
// the dictionary's structure, its records kept (fields matched by name,
// fields no longer defined dropped, new fields empty; the annual VAT table
// keeps its first record only). The new table is built complete beside the
// old one ("newdbf"), then the old files move aside ("olddbf") and the new
// ones take their names; a failure anywhere puts the old files back, and
// only a complete swap deletes them. A table already in the dictionary's
// structure is left untouched, byte for byte; a missing table is left
// missing (the table layer makes it at its first opening).
#pragma once

#include <functional>
#include <string_view>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::archives {

common::Outcome restructureTable(Runtime& rt, std::string_view alias);
common::Outcome restructureAnnualVat(Runtime& rt);
// A conversion of one record of the table being built (positioned on it);
// false stops the rewrite, which then changes nothing.
using RecordConvert = std::function<bool(dbf::WorkArea& built)>;
// The table of `alias` written anew with every record converted, beside the
// old one, and swapped in whole as above (its index dropped): with the
// fields it has (`toDictionary` false) or with the dictionary's. A missing
// table is left missing.
common::Outcome rewriteTable(Runtime& rt, std::string_view alias, bool toDictionary, const RecordConvert& convert);
// Whether the table of `alias` is missing or has the dictionary's structure.
bool hasDictionaryStructure(Runtime& rt, std::string_view alias);

// Where a test may make the swap fail: after the old files moved aside.
enum class SwapPoint { OldMovedAside };
using SwapHook = bool (*)(SwapPoint);  // false: the swap fails there
void setSwapHook(SwapHook hook);

}  // namespace kob::archives
