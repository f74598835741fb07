// A dictionary table written by the pilot company's functions.
#include "books/company/pilot/pilot_table.h"

#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace kob::company {
namespace {

// A fixed alias means only one PilotTable can be open at a time; a second one fails with "già
// aperto" while the first lives.
constexpr const char* kAlias = "_PILOTTAB";

std::string describe(const ErrorObject& e) {
  // The description is preferred, with the summary as a fallback, and the file name is added in
  // parentheses when known.
  std::string s = e.description.empty() ? e.summary() : e.description;
  if (!e.fileName.empty()) s += " (" + e.fileName + ")";
  return s;
}

}  // namespace

PilotTable::PilotTable(Runtime& rt, std::string_view name, std::string_view folder, std::string_view file,
                       std::string_view code)
    : rt_(rt),
      name_(name),
      previousArea_(rt.service<dbf::WorkAreas>().currentNumber()),
      trap_(rt, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
        // Only the first error is kept; returning false makes the failing table operation report
        // failure instead of reaching the runtime's handler.
        if (problem_.empty()) problem_ = describe(e);
        return Value::logical(false);
      }) {
  // CODAZ is declared before the table opens, so the dictionary's file name is read with the given
  // code.
  privates_.emplace(rt);
  privates_->declare("CODAZ", Value::text(std::string(code)));
  auto& areas = rt.service<dbf::WorkAreas>();
  if (areas.find(kAlias)) {
    fail("archivio " + name_ + " gi\xE0 aperto");
    return;
  }
  // On failure area_ stays 0, so ok() is false and the destructor closes nothing.
  if (!data::getAreaAlias(rt, name, kAlias, folder, file, true, true) || !areas.current()) {
    fail("impossibile creare l'archivio " + name_);
    return;
  }
  area_ = areas.currentNumber();
}

PilotTable::~PilotTable() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (area_ > 0) areas.close(area_);
  areas.select(previousArea_);
}

bool PilotTable::fail(std::string text) {
  if (problem_.empty()) problem_ = std::move(text);
  return false;
}

int PilotTable::fieldSlot(std::string_view field, size_t length) {
  dbf::WorkArea* wa = rt_.service<dbf::WorkAreas>().area(area_);
  // fieldPos is 1-based and gives 0 for an unknown field, so a missing field becomes slot -1.
  int slot = wa ? wa->fieldPos(field) - 1 : -1;
  if (slot < 0) {
    fail("campo " + std::string(field) + " inesistente nell'archivio " + name_);
    return -1;
  }
  // A value longer than the field's declared length is refused rather than cut.
  if (length > static_cast<size_t>(wa->table().layout().fields()[static_cast<size_t>(slot)].length)) {
    fail("valore troppo lungo per il campo " + std::string(field) + " dell'archivio " + name_);
    return -1;
  }
  return slot;
}

bool PilotTable::append(const PilotRows& rows) {
  if (!ok()) return false;
  dbf::WorkArea* wa = rt_.service<dbf::WorkAreas>().area(area_);
  for (const std::vector<std::string>& row : rows.rows) {
    if (!wa->append(false)) return fail("impossibile aggiungere record all'archivio " + name_);
    for (size_t i = 0; i < rows.fields.size(); ++i) {
      int slot = fieldSlot(rows.fields[i], row[i].size());
      if (slot < 0) return false;
      wa->put(slot, Value::text(row[i]));
    }
    // After each row, the problem is checked, because put reports errors only through the trap.
    if (!problem_.empty()) return false;
  }
  // Commit and unlock happen once, after all rows have been written.
  wa->commit();
  wa->unlock(0);
  return problem_.empty();
}

bool PilotTable::replace(std::string_view key, std::string_view field, std::string_view value) {
  if (!ok()) return false;
  dbf::WorkArea* wa = rt_.service<dbf::WorkAreas>().area(area_);
  int slot = fieldSlot(field, value.size());
  if (slot < 0) return false;
  // Order 1 is the first order, the one the key is looked up in.
  wa->setOrder(1);
  if (!wa->seek(Value::text(std::string(key)), false, false))
    return fail("record " + std::string(key) + " mancante nell'archivio " + name_);
  wa->put(slot, Value::text(std::string(value)));
  wa->commit();
  return problem_.empty();
}

bool PilotTable::verify() {
  if (!ok()) return false;
  std::vector<std::string> found = rt_.service<dbf::WorkAreas>().area(area_)->verify();
  // Only the first inconsistency the engine finds is reported.
  if (!found.empty()) return fail("archivio " + name_ + " non coerente: " + found.front());
  return true;
}

}  // namespace kob::company
