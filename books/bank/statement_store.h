// The stored statements (`ecd`): the next protocol, the model a new
// statement takes from the last one of its bank account, the save of a
// statement with its workbook, and its deletion with its rows (and, when
// asked, the journal documents they made) in one write. Nothing is shown
// here.
#pragma once

#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::bank {

struct StatementHead {
  std::string protocol, account, note, file, columns, numcc;
  int startRow = 0;
};

class StatementStore {
 public:
  // The last protocol + 1 as three digits; "001" for the first.
  static std::string nextProtocol(Runtime& rt);
  static std::optional<StatementHead> find(Runtime& rt, const std::string& protocol);
  // The last statement of the bank account, whose cell, first row and
  // columns a new one takes.
  static std::optional<StatementHead> lastOf(Runtime& rt, const std::string& account);
  // The statement written; `workbook` (a new statement only) kept with it.
  static common::Outcome save(Runtime& rt, const StatementHead& head, const std::optional<std::string>& workbook);
  // The statement and its rows removed; with `documents` the journal
  // documents booked from them too.
  static common::Outcome remove(Runtime& rt, const std::string& protocol, bool documents);
  // Rows of the statement, and those still without kind or account.
  struct RowCount {
    int rows = 0, waiting = 0;
  };
  static RowCount rows(Runtime& rt, const std::string& protocol);
};

}  // namespace kob::bank
