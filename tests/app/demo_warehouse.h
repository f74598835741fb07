// The demo company with its warehouse turned on, for the walks that go
// through the warehouse menus: the company setting "A997" of its code table
// begins with "S" (the setting's own byte in the record, the table's layout
// read from its header).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kob::app::testing {

inline void turnWarehouseOn(const std::filesystem::path& table) {
  std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(f) << table;
  unsigned char head[12];
  f.read(reinterpret_cast<char*>(head), sizeof head);
  const uint32_t count = head[4] | head[5] << 8 | head[6] << 16 | static_cast<uint32_t>(head[7]) << 24;
  const uint32_t start = head[8] | head[9] << 8, length = head[10] | head[11] << 8;
  for (uint32_t r = 0; r < count; ++r) {
    char key[5];
    f.seekg(start + r * length + 1);
    f.read(key, sizeof key);
    if (std::string(key, 4) != "A997") continue;
    f.seekp(start + r * length + 5);  // DESCR, after the deletion flag, TIPO and CODICE
    f.put('S');
    return;
  }
  FAIL() << "A997 not in " << table;
}

}  // namespace kob::app::testing
