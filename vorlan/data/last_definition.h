// LastDefinition: the dictionary definition the table layer read last (by
// VRL_DBOPEN), which VRL_DBFCREATE, VRL_INDEXOPEN and VRL_INDEXCREATE work
// from when called by name, as they would read the resource record at its
// current position. One per Runtime: rt.service<kob::data::LastDefinition>().
#pragma once

#include <optional>

#include "vorlan/data/table_definition.h"

namespace kob::data {

struct LastDefinition {
  std::optional<TableDefinition> definition;
};

}  // namespace kob::data
