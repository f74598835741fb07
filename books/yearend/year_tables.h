// What the year-end reads beside the journal: the automatic accounts, the
// chart types, the tables it opens and closes.
#pragma once

#include <map>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::yearend {

// The tables of `list` ("§"-joined, "*" exclusive) open for the life of the
// object; every table closed at its end. ok() false when one did not open.
class OpenTables {
 public:
  OpenTables(Runtime& rt, const std::string& list);
  ~OpenTables();
  OpenTables(const OpenTables&) = delete;
  OpenTables& operator=(const OpenTables&) = delete;
  bool ok() const { return ok_; }

 private:
  Runtime& rt_;
  bool ok_ = false;
};

// The account of automatic account `code` ("012"), trimmed; "" when not set.
std::string autoAccount(Runtime& rt, const char* code);
// The chart type (TIPO) of every account of the open `pdc`, by trimmed code.
std::map<std::string, char> chartTypes(Runtime& rt);
// "§Impossibile generare scritture di assestamento:§§manca codice conto
// automatico§" + label + "§§".
std::string missingAdjustingAccount(const std::string& label);

}  // namespace kob::yearend
