// The accounts with a balance and no Genya account, mapped before the
// export. Their chart records are copied into `pdg`; those whose account in
// the pilot company's chart of the same year has the same name take the
// pilot's mapping; the rest are offered in the grid "exgenya". EXGENYA
// prepares the grid and, once it is confirmed, writes every mapping typed
// into the company's chart, and into the pilot's where its account of the
// same code and name has none.
#pragma once

#include <vector>

#include "books/common/outcome.h"
#include "books/statements/sheet_lines.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// Needs `pdc` and `pdg` open (exclusively) and `gpd`. Refused with a text
// when the pilot's chart cannot be opened or a write fails; refused
// without one when the user left the grid or has been told already.
common::Outcome mapGenyaAccounts(Runtime& rt, const std::vector<ExcessRecord>& records, int year);

void registerGenyaGrid(Runtime& rt);

}  // namespace kob::statements
