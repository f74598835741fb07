// The checks run on a table of the kill tests (worker/kill_record.h) once its
// writers are gone: the engine's own verify, the records as python3-dbfread
// reads them, and every tag as a small reader of the index pages written here
// (not the engine's) walks it, all in agreement; every record's memo is the
// one written with its fields.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "worker/kill_record.h"

namespace kob::dbf::testing {

struct KillRow {
  std::string name;
  long counter = 0;
  unsigned owner = 0;
  std::string memo;
};

// The live records by number, as the engine reads them (exclusive open);
// problems found go to `problems`.
std::map<uint32_t, KillRow> engineRows(WorkAreas& areas, const std::string& path, std::vector<std::string>& problems);
// The same as python3-dbfread reads them.
std::map<uint32_t, KillRow> dbfreadRows(const std::string& python, const std::string& path,
                                        std::vector<std::string>& problems);
// Walks the three tags of the index file with a reader of its own and checks
// them against the records read by dbfread.
void checkTagsIndependently(const std::string& python, const std::string& path,
                            const std::map<uint32_t, KillRow>& rows, std::vector<std::string>& problems);
// Each record's name and memo are those of its counter and owner.
void checkRowsInStep(const std::map<uint32_t, KillRow>& rows, std::vector<std::string>& problems);

}  // namespace kob::dbf::testing
