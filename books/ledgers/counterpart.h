// The ledger by counterpart: the VAT rows (I purchases, J sales) booked on
// one revenue or cost account in a period, by date, or grouped by the party
// each row names in the first 7 characters of its description, with the
// totals of each party and overall.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct CounterpartRequest {
  std::string account;    // 6 characters, of the chart
  Date from, to;
  std::string kind;       // "" every party; "C" or "F"
  std::string code;       // with a kind: one party, "" all of that kind
  bool grouped() const { return !kind.empty() && code.find_first_not_of(' ') == std::string::npos; }
};

struct CounterpartRow {
  Date date;
  std::string document;  // causal + " " + number
  Cents debit, credit;
  std::string party;     // kind + code (7)
  std::string note;      // the supplier's document (purchases) or the party's name
};

struct CounterpartGroup {
  std::string party;
  Cents debit, credit;
};

struct CounterpartReport {
  bool accountFound = false;
  std::vector<CounterpartRow> rows;      // in print order
  std::vector<CounterpartGroup> groups;  // grouped: one per party, in code order
  Cents debit, credit;
};

CounterpartReport counterpartReport(Runtime& rt, const CounterpartRequest& r);

}  // namespace kob::ledgers
