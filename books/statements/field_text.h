// FieldText: the text of one field of a work area's current record, read
// straight from the record's bytes when the field holds characters (no value
// and no copy on the way), through the field's value otherwise; as
// WorkArea::text gives it ("" for a missing field or one without text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dbf/table.h"
#include "platform/dbf/work_area.h"

namespace kob::statements {

class FieldText {
 public:
  FieldText(dbf::WorkArea& area, std::string_view name) : area_(area), field_(area.fieldPos(name) - 1) {
    if (field_ < 0) return;
    const dbf::FieldDef& def = area.table().layout().fields()[static_cast<size_t>(field_)];
    bytes_ = def.type == 'C';
    offset_ = def.offset;
    length_ = static_cast<size_t>(def.length);
  }

  // Holds until the record moves or the next call.
  std::string_view operator()() {
    if (field_ < 0) return {};
    if (bytes_) return std::string_view(area_.table().recordBytes()).substr(offset_, length_);
    const Value v = area_.get(field_);
    copy_ = v.isText() ? v.textCopy() : std::string();
    return copy_;
  }

 private:
  dbf::WorkArea& area_;
  int field_;
  bool bytes_ = false;
  size_t offset_ = 0, length_ = 0;
  std::string copy_;
};

}  // namespace kob::statements
