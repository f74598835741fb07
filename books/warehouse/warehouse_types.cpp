// What the warehouse reads of a document type in the code table.
#include "books/warehouse/warehouse_types.h"

#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

WarehouseType read(Runtime& rt, std::string_view type) {
  WarehouseType t;
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return t;
  tabe->setOrder(1);
  // The record key is "C" plus the type padded to 3. A table that will not open or a missing
  // record leaves found false with the defaults.
  if (!tabe->seek(Value::text("C" + padRight(type, 3)), false, false) || !tabe->found()) return t;
  const std::string f = tabe->text("FILLER");
  // FILLER positions are 1-based. A position past the end of FILLER reads as a blank.
  auto at = [&f](size_t pos) { return f.size() >= pos ? f[pos - 1] : ' '; };
  t.found = true;
  t.cls = at(1);
  t.kind = at(11);
  t.negative = at(12) == '-';
  if (f.size() >= 4 && !trimRight(f.substr(2, 2)).empty()) t.number = f.substr(2, 2);
  return t;
}

}  // namespace

const WarehouseType& WarehouseTypes::of(std::string_view type) {
  const std::string key = padRight(type, 2);
  auto it = known_.find(key);
  // Every result is kept, including those not found, so each padded type is read at most once per
  // object. Map nodes do not move, so the returned reference stays valid.
  if (it == known_.end()) it = known_.emplace(key, read(rt_, key)).first;
  return it->second;
}

}  // namespace kob::warehouse
