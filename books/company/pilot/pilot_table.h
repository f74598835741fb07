// PilotTable: one table of the table dictionary opened exclusively in a given
// folder under a given file name (created with its indexes when missing), for
// writing the records of the pilot company and of the companies copied from
// it. While the object lives, errors of the table layer do not reach the
// runtime's handler: the failing operation gets false and problem() names the
// first error. The definition's file name is read with CODAZ set to `code`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/company/pilot/pilot_source.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::company {

class PilotTable {
 public:
  PilotTable(Runtime& rt, std::string_view name, std::string_view folder, std::string_view file,
             std::string_view code);
  // Closes the table and selects the work area that was current before.
  ~PilotTable();
  PilotTable(const PilotTable&) = delete;
  PilotTable& operator=(const PilotTable&) = delete;

  bool ok() const { return area_ > 0 && problem_.empty(); }
  const std::string& problem() const { return problem_; }

  // Appends one record per row; every column must name a field of the table
  // and every value fit it.
  bool append(const PilotRows& rows);
  // Writes `value` into `field` of the record whose key in the first order is
  // `key`; false when there is no such record.
  bool replace(std::string_view key, std::string_view field, std::string_view value);
  // The engine's check of the records against every order.
  bool verify();

 private:
  bool fail(std::string text);
  int fieldSlot(std::string_view field, size_t length);

  Runtime& rt_;
  std::string name_;
  std::string problem_;
  int previousArea_;
  int area_ = 0;
  Runtime::HandlerScope trap_;
  std::optional<PrivateScope> privates_;
};

}  // namespace kob::company
