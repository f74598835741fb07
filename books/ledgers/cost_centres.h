// The cost-centre control prints: the expenses of one centre (the first 3
// characters of SCONTO on analytic accounts: chart accounts with
// sub-account kind "T" and group kind "3" or "4") as a project expense
// register, by protocol number (the first 4 characters of CODDEL) with a
// mark where the numbering has a gap, or by the date the expense belongs to
// (CDCDATA).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct CostCentreRow {
  int protocol = 0;
  std::string type, number, nature, expenseCode, description;
  Date date;  // CDCDATA
  Cents amount;
  bool gapBefore = false;
};

struct CostCentreRequest {
  std::string centre;  // 3 characters
  Date from, to;
  std::optional<std::pair<int, int>> protocols;  // the protocol print: its range
};

// Over the open `mov`, `pdc` and `ana`: the rows of the centre in the
// period (and the protocol range), by protocol or by date, the gaps marked
// on the protocol print.
std::vector<CostCentreRow> costCentreRows(Runtime& rt, const CostCentreRequest& r);

// CDCDATA of a journal row (its head row read in `mov`).
Date costCentreDateOf(Runtime& rt, dbf::WorkArea& row);

// CA_CDCPROT (protocols true) and CA_CDCCTRL: the form, the rows and the print.
void costCentreScreen(Runtime& rt, bool protocols);

}  // namespace kob::ledgers
