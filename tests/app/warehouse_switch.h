// Turns the warehouse of a company on in its code table as it lies on disk:
// the company setting "A997" begins with "S" (the setting's own byte in the
// record, the table's layout read from its header). For copies of the demo
// company, whose warehouse is off.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kob::app::testing {

// False when the table cannot be opened or has no "A997" record.
inline bool switchWarehouseOn(const std::filesystem::path& codeTable) {
  std::fstream f(codeTable, std::ios::in | std::ios::out | std::ios::binary);
  if (!f) return false;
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
    return static_cast<bool>(f);
  }
  return false;
}

}  // namespace kob::app::testing
