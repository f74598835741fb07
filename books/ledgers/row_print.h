// The prints of the ledgers whose lines are made here: the lines go to the
// layout in the private array aRows (the private nRiga at 1, the layout's
// skipper moves it on), the company name in cAzienda, and any other
// privates the layout reads.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/lang/runtime.h"
#include "platform/core/cents.h"
#include "platform/core/value.h"

namespace kob::ledgers {

struct RowPrint {
  std::string layout;
  std::string message;
  Value device = Value::text("*");
  std::string file;  // "": the report engine's own
  std::vector<std::pair<std::string, Value>> privates;
};

// An amount as a cell of a line (15 digits, 2 decimals).
inline Value money(Cents c) { return Value::number(c.amount(), 15, 2); }
inline Value text(const std::string& s) { return Value::text(s); }

// The company name of the settings "A000" (description and filler).
std::string companyName(Runtime& rt);

// The form `form` edited over the privates (DATAENTRY): true when saved,
// false at Esc or when the form engine is not there.
bool dataEntry(Runtime& rt, const char* form);

void printRows(Runtime& rt, std::vector<Value> rows, const RowPrint& p);

}  // namespace kob::ledgers
