// TableDefinition: one table of the data dictionary as the resource file holds
// it under the key "f" + name: the file name (a macro string, evaluated when
// read), the driver, the exclusive byte, the field entries (name 10 bytes,
// type letter, length int16, decimals byte) and the index entries (index file
// macro string, key, condition, tag name, flags "u" unique). Reading never
// moves the resource file's shared position for good: it is put back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf_layout.h"
#include "platform/lang/runtime.h"

namespace kob::data {

struct IndexEntry {
  std::string file;
  std::string key;
  std::string condition;
  std::string tag;
  std::string flags;
  bool unique() const { return flags == "u"; }
};

struct TableDefinition {
  std::string name;
  std::string file;    // evaluated and trimmed
  std::string driver;  // empty: the engine's default
  int exclusive = 0;
  std::vector<dbf::FieldDef> fields;
  std::vector<IndexEntry> indexes;
};

// Reads the definition of `name`. A missing definition raises the resource
// file's error 1011 (which ends the run under the central handler); when a
// handler lets it go on, nothing is returned.
std::optional<TableDefinition> readTableDefinition(Runtime& rt, std::string_view name);

}  // namespace kob::data
