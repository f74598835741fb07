// The rows of a scheme as field values.
#include "books/statements/scheme_rows.h"

#include "platform/core/text.h"

namespace kob::statements {

// Pairs each field name of the table's layout with its value in the current record, in field
// order, without moving the record pointer.
RclRecord rowOf(dbf::WorkArea& table) {
  RclRecord row;
  const auto& fields = table.table().layout().fields();
  for (size_t i = 0; i < fields.size(); ++i) row.emplace_back(fields[i].name, table.get(static_cast<int>(i)));
  return row;
}

std::vector<RclRecord> allRows(dbf::WorkArea& table) {
  std::vector<RclRecord> out;
  // Walks from the top in whatever order is active, so the caller's order decides the sequence;
  // the pointer is left at eof.
  for (table.goTop(); !table.eof(); table.skip(1)) out.push_back(rowOf(table));
  return out;
}

std::vector<RclRecord> rowsOfType(dbf::WorkArea& rcl, const std::string& type, bool withHeader) {
  std::vector<RclRecord> out;
  // The seek relies on order 1 having a key that begins with TIPO: the soft seek lands on the
  // first record of the type, and the loop stops at the first record with another TIPO.
  rcl.setOrder(1);
  rcl.seek(Value::text(type), true, false);
  for (; !rcl.eof() && rcl.text("TIPO") == type; rcl.skip(1))
    if (withHeader || !trimmed(rcl.text("RIGA")).empty()) out.push_back(rowOf(rcl));
  return out;
}

std::string rowText(const RclRecord& row, const std::string& name) {
  for (const auto& [field, value] : row)
    if (field == name) return value.isText() ? value.textCopy() : std::string();
  return {};
}

RclRecord withType(RclRecord row, const std::string& type) {
  for (auto& [field, value] : row)
    if (field == "TIPO") value = Value::text(type);
  return row;
}

bool refill(dbf::WorkArea& table, const std::vector<RclRecord>& rows) {
  // Returns false at the first failing step and leaves the table partly filled; unlock(0) and
  // goTop run only after every row has been committed.
  if (!table.zap()) return false;
  for (const RclRecord& row : rows) {
    if (!table.append(false)) return false;
    for (const auto& [field, value] : row) table.put(field, value);
    if (!table.commit()) return false;
  }
  table.unlock(0);
  table.goTop();
  return true;
}

}  // namespace kob::statements
