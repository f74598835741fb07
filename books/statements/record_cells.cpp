// The fields of a record read from its bytes.
#include "books/statements/record_cells.h"

#include <optional>

namespace kob::statements {

Cents centsOf(const dbf::DbfLayout& layout, std::string_view record, int field, std::string& image) {
  if (const std::optional<Cents> c = Cents::ofFieldText(cellOf(layout, record, field))) return *c;
  image.assign(record);
  return Cents::of(layout.decode(image, field).asNumber());
}

}  // namespace kob::statements
