// Writing an import plan: each document in its own all-or-nothing posting
// through the journal's gateway (which takes the save lock, refuses frozen
// months and a closed year, and draws the numbers left empty), in the
// order of the plan. A document is refused, named, and nothing of it is
// left when it does not balance, a date falls outside the current year,
// the gateway refuses it, its number is taken out of date order, or its
// write fails (rows already written are removed again). A document whose
// type and number were stored meanwhile by another workstation counts as a
// duplicate. Writers show nothing: the counts go back to the screen.
//
// Parties come first, all of them in one write, with codes drawn by
// nextPartyCode.
#pragma once

#include <string>
#include <vector>

#include "books/common/journal_kinds.h"
#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "platform/dbf/work_area.h"
#include "vorlan/data/document.h"

namespace kob::importers {

struct ImportCounts {
  int written = 0;     // documents written
  int duplicates = 0;  // skipped by the plan or found stored under the lock
  std::vector<RefusedLine> refused;  // the plan's and the writer's
};

// Writes the plan's documents with `mov` (and `semnet`, `tabe`) open.
ImportCounts writePlan(const ImportContext& ctx, const ImportPlan& plan);

// After a write that failed half way: the rows stored under the date, type
// and number of each of `heads` removed again through the gateway; the
// sentence that says whether they were ("" when none was left).
std::string removeLeftRows(const ImportContext& ctx, const std::vector<common::JournalRecord>& heads);

// The problem that keeps a document from being written before any lock is
// taken (an imbalance, a date outside the year), "" when none.
std::string documentProblem(const ImportContext& ctx, const ImportDocument& doc);

// New records of `ana`, each its field values, in one all-or-nothing write;
// refused when a kind and code is already taken.
common::Outcome writeParties(const ImportContext& ctx, const std::vector<data::FieldValues>& parties);

// The next free code of a kind: its highest code in `ana` (order 1, kind +
// code) plus one, six digits; "000001" when there is none. The code
// 999999 is passed over.
std::string nextPartyCode(dbf::WorkArea& ana, common::PartyKind kind);

}  // namespace kob::importers
