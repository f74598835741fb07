// The fields of a record read straight from its bytes (as a table's run of
// records hands them over): a field's bytes, an amount's cents.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/cents.h"
#include "platform/dbf/dbf_layout.h"

namespace kob::statements {

// The bytes of field `field` (0-based) of the record.
inline std::string_view cellOf(const dbf::DbfLayout& layout, std::string_view record, int field) {
  const dbf::FieldDef& d = layout.fields()[static_cast<size_t>(field)];
  return record.substr(d.offset, static_cast<size_t>(d.length));
}

// The cents of a numeric field, as Cents::of the value the table decodes:
// read from the bytes when they are in the plain form, else decoded (from a
// copy of the record in `image`).
Cents centsOf(const dbf::DbfLayout& layout, std::string_view record, int field, std::string& image);

}  // namespace kob::statements
