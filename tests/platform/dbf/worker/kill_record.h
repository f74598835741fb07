// What a record of the kill tests holds for its state, shared by the worker
// that writes it and the test that checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/work_area.h"

namespace kob::dbf {

struct KillRecord {
  uint32_t recno = 0;
  long counter = 0;
  unsigned owner = 0;
  std::string name() const { return "R" + std::to_string(recno) + "-" + std::to_string(counter); }
  // Of a length that changes with the counter, so that memos move around.
  std::string memo() const {
    std::string text = "memo of " + name() + " by " + std::to_string(owner) + ":";
    text.append(static_cast<size_t>(counter % 7) * 300, static_cast<char>('a' + counter % 26));
    return text;
  }
};

// The fields (NAME C20, COUNTER N8, OWNER N3, NOTE M) and the tags.
inline std::vector<TagDefinition> killTagDefinitions() {
  return {{"T1", "name", "", false, false}, {"T2", "counter", "counter > 2", false, false},
          {"T3", "owner", "", false, false}};
}

// Writes the fields of a record's state (the record locked and current).
inline void writeKillRecord(WorkArea& wa, const KillRecord& r) {
  wa.put(0, Value::text(r.name()));
  wa.put(1, Value::number(static_cast<double>(r.counter)));
  wa.put(2, Value::number(r.owner));
  wa.put(3, Value::text(r.memo()));
}

}  // namespace kob::dbf
