// The rows of a scheme as field values, read from and written into the
// tables of the same structure as `rcl` (the scheme table, its editing
// copy and the copies kept for pasting).
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/work_area.h"
#include "vorlan/data/document.h"

namespace kob::statements {

using RclRecord = data::FieldValues;

// Every field of the current record.
RclRecord rowOf(dbf::WorkArea& table);

// Every record of the table, in its current order.
std::vector<RclRecord> allRows(dbf::WorkArea& table);

// The records of `type` in order "tipo+riga"; the header (blank RIGA) only
// when asked.
std::vector<RclRecord> rowsOfType(dbf::WorkArea& rcl, const std::string& type, bool withHeader);

// The value of field `name` in a row; empty text when missing.
std::string rowText(const RclRecord& row, const std::string& name);

// The row with its TIPO set.
RclRecord withType(RclRecord row, const std::string& type);

// The table emptied and filled with the rows (a temporary table opened
// exclusively: written directly).
bool refill(dbf::WorkArea& table, const std::vector<RclRecord>& rows);

}  // namespace kob::statements
