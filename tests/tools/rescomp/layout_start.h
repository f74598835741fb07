// Where a layout record begins: its directory entry points at its header,
// which follows its section blocks, so the record begins at the first block
// the header names (at the header itself when it names none). The tests that
// walk the container use it to find where the record before a layout ends.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vorlan/resources/resource_reader.h"

namespace kob::rescomp {

inline uint64_t layoutStart(res::ResourceReader& r, uint64_t header) {
  uint64_t first = header;
  auto offset = [&] {
    const uint64_t at = r.readLong();
    if (at != 0) first = std::min(first, at);
  };
  r.seek(header);
  for (int i = 0; i < 5; ++i) offset();
  for (int i = 0; i < 3; ++i) r.readInt();
  r.readString();
  r.readString();
  for (int i = 0; i < 3; ++i) r.readInt();
  for (int i = 0; i < 3; ++i) r.readString();
  if (r.readInt() > 0)
    for (int i = 0; i < 3; ++i) r.readString();
  for (int list = 0; list < 2; ++list) {
    const int count = r.readInt();
    for (int i = 0; i < count; ++i) {
      r.readString();
      offset();
      offset();
    }
  }
  return first;
}

}  // namespace kob::rescomp
