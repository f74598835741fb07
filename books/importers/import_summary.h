// The texts an import shows: the summary of a plan before anything is
// written and the counts at the end, each refused line with its file, line
// number and reason (the first kMaxShown of them; the log keeps all).
#pragma once

#include <string>
#include <vector>

#include "books/importers/import_plan.h"
#include "books/importers/import_writer.h"

namespace kob::importers {

inline constexpr size_t kMaxShown = 12;

// "estratto.txt, riga 5: data 03/02/2025 fuori dall'anno 2026"
std::string refusedText(const RefusedLine& r);
std::string planSummary(const ImportPlan& plan);
std::string countsSummary(const ImportCounts& counts);

}  // namespace kob::importers
