// EXPGENYA: the trial balance exported onto the Genya package's chart of
// accounts as an XLSX workbook (layout "exgenya"). Every account with a
// balance and no mapping (RICLAS of `pdc`) takes the pilot company's
// mapping when the pilot's account of the same code has the same name; the
// accounts still unmapped are mapped by the user in the grid "exgenya"
// first (genya_grid.h). The loss, profit and result-of-the-year accounts
// (automatic codes 027, 028, 029) and zero balances never appear in the
// file. LKPGENYAPDC: the pick list of the Genya chart `gpd` for the
// mapping field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "books/statements/sheet_lines.h"
#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// One line of the export.
struct GenyaRow {
  std::string code, nature, sign;
  Cents balance;  // the absolute excess
  std::string pilot, name;
};

// "A" for chart types 1 and 5, "P" for 2 and 6, "C" for 3, "R" otherwise.
std::string genyaNature(const std::string& chartType);

// An account of the chart as the export reads it.
struct GenyaAccount {
  std::string type, mapping, name;
};

// The rows of the export: the "G" records with a balance not excluded.
std::vector<GenyaRow> genyaRows(const std::vector<ExcessRecord>& records,
                                const std::function<GenyaAccount(const std::string&)>& chart,
                                const std::vector<std::string>& excluded);

// The lines of the pick list over `gpd`: code + " " + 80 characters of the
// name; with `contains` only names holding it (case ignored).
std::vector<std::string> genyaPickLines(const std::vector<std::pair<std::string, std::string>>& chart,
                                        const std::string& contains);

void registerGenyaExport(Runtime& rt);

}  // namespace kob::statements
