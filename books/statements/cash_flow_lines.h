// The printed lines of the cash-flow statements: the control print (layout
// "cflow": the lines in record order with the running balance and the
// counterpart, " -> " and the party's name under a VAT-analysis line,
// "Totali :") and the cash flow (layout "sflow": the lines grouped by
// counterpart, each group with its own running balance and "TOTALE", then
// "Totali conto:"). Every statement starts with "Conto : " and the cash
// account.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "books/statements/cash_flow.h"

namespace kob::statements {

// One printed line. Kinds: 'H' the statement's heading, 'L' a line, 'P' the
// party under a VAT-analysis line, 'S' a counterpart's heading, 'U' a
// counterpart's total, 'T' the statement's totals.
struct FlowPrintLine {
  char kind = 'L';
  std::string date, document;
  Cents debit, credit, balance;
  std::string account, party;
};

// The names the prints show: of an account ("G") or a party (kind + code).
using NameOf = std::function<std::string(const std::string& kind, const std::string& code)>;

// The lines of the statements of `lines` (every cash account's lines one
// after the other, as `cflow` holds them).
std::vector<FlowPrintLine> controlPrint(const std::vector<FlowLine>& lines, const NameOf& nameOf);
std::vector<FlowPrintLine> groupedPrint(std::vector<FlowLine> lines, const NameOf& nameOf);

}  // namespace kob::statements
