// The screens of an import that brings an address book with its journal:
// the summary of both with the question, and what was done at the end
// with the log of every line refused or noted. Screen functions only.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_writer.h"
#include "platform/lang/runtime.h"

namespace kob::importers {

// The address book's lines, the journal plan's summary and "Confermi
// l'importazione?"; true for Yes. With nothing to add at all the summary
// is only shown, and gives false.
bool confirmBookAndPlan(Runtime& rt, const std::string& book, bool bookAdds, const ImportPlan& plan);

// The address book's write refused, or the counts of the journal; then the
// log of `importer` with `noted` (what the journal's counts do not hold:
// address-book lines refused or noted) and the counts' refusals.
void tellBookAndCounts(Runtime& rt, const std::string& importer, const common::Outcome& book,
                       const ImportCounts& counts, const std::vector<RefusedLine>& noted);

}  // namespace kob::importers
