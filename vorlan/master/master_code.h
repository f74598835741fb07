// Validation of the code fields of master tables: CTRLCOD checks the code
// typed in `_VAR` against the current table (numeric codes padded, a
// description typed instead of a code looked up in order 2), and TOCOD finds
// the record whose key in an order begins with a text, asking with a pick
// list when several do.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::master {

// The pick list shown when a search matches several records.
struct CodePickList {
  Value line;       // line expression of each row; nil: no search by description
  Value header;
  Value footer;
  std::string condition;  // expression text a record must satisfy; "": any
};

// TOCOD on the current table: true with the table on the only record whose
// key in `order` begins with the text trimmed on the right, or on the one the
// user chose among several; the controlling order is restored.
bool findByKeyStart(Runtime& rt, const std::string& text, int order, const CodePickList& pick);

struct CodeCheck {
  std::string type;       // "N", "n", "C", ...; a leading "*" accepts any code
  bool accept = false;    // a code missing from the table is valid too
  std::string codeField;  // expression of the code field of the table
  std::string prefix;     // key prefix before the code
  CodePickList pick;
};

// CTRLCOD: validates (and normalises in place) the visible `_VAR`.
bool checkCode(Runtime& rt, const CodeCheck& check);

// Registers CTRLCOD and TOCOD by name.
void registerMasterCodeFunctions(Runtime& rt);

}  // namespace kob::master
