// The fields of a record read from its bytes.
#include "books/statements/record_cells.h"

#include <optional>

#include "platform/core/written_cents.h"

namespace kob::statements {

Cents centsOf(const dbf::DbfLayout& layout, std::string_view record, int field, std::string& image) {
  const std::string_view cell = cellOf(layout, record, field);
  if (const std::optional<int64_t> c = writtenCents(cell)) return Cents::whole(*c);
  if (const std::optional<Cents> c = Cents::ofFieldText(cell)) return *c;
  image.assign(record);
  return Cents::of(layout.decode(image, field).asNumber());
}

}  // namespace kob::statements
