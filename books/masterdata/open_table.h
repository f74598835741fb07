// The tables the master-data functions read beside the form's own: opened by
// their dictionary name when they are not open yet, the selected work area
// kept; and a guard that puts a table's order and record back.
#pragma once

#include <cstdint>

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::masterdata {

// The table `name` open in its work area (opened when it is not); nullptr
// when it cannot be opened (the open already told the user why).
dbf::WorkArea* openTable(Runtime& rt, const char* name);

// Remembers a table's order and record, and puts them back.
class KeptPlace {
 public:
  explicit KeptPlace(dbf::WorkArea& a);
  ~KeptPlace();
  KeptPlace(const KeptPlace&) = delete;
  KeptPlace& operator=(const KeptPlace&) = delete;

 private:
  dbf::WorkArea& area_;
  int order_;
  uint32_t recno_;
};

}  // namespace kob::masterdata
