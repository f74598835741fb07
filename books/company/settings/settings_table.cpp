// Reading, creating and rewriting the settings records of `tabe`.
#include "books/company/settings/settings_table.h"

#include "platform/dbf/work_areas.h"

namespace kob::company {

// Only finds a `tabe` that is already open; it never opens one.
std::optional<SettingsTable> SettingsTable::opened(Runtime& rt) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find("tabe");
  if (!a) return std::nullopt;
  return SettingsTable(rt, *a);
}

// Converts the 1-based field position to the 0-based slot that get() and put() take.
int SettingsTable::slot(const char* field) const { return area_->fieldPos(field) - 1; }

std::string SettingsTable::text(const char* field) {
  Value v = area_->get(slot(field));
  return v.isText() ? v.textCopy() : std::string();
}

// Leaves order 1 set on the area; the lookup uses the whole record string, for example "A003".
bool SettingsTable::seek(std::string_view record) {
  area_->setOrder(1);
  area_->seek(Value::text(record), false, false);
  return area_->found();
}

// "A003" gives TIPO "A" and CODICE "003"; the record must not be empty.
void SettingsTable::setKey(std::string_view record) {
  area_->put(slot("TIPO"), Value::text(record.substr(0, 1)));
  area_->put(slot("CODICE"), Value::text(record.substr(1)));
}

std::optional<RecordTexts> SettingsTable::read(std::string_view record) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  if (!seek(record)) return std::nullopt;
  return RecordTexts{text("DESCR"), text("FILLER")};
}

std::optional<uint32_t> SettingsTable::recordNumber(std::string_view record) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  if (!seek(record)) return std::nullopt;
  return area_->recno();
}

RecordMap SettingsTable::readAll(const std::vector<std::string>& records) {
  RecordMap out;
  for (const std::string& r : records)
    if (auto t = read(r)) out[r] = *t;
  return out;
}

bool SettingsTable::create(std::string_view record) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  // The append locks the new record; unlock releases it once its key is committed.
  if (!area_->append(false)) return false;
  setKey(record);
  area_->commit();
  area_->unlock(area_->recno());
  return true;
}

bool SettingsTable::lock(std::string_view record) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  // A missing record is appended with its key and stays locked by the append, with the area
  // positioned on it.
  if (!seek(record)) {
    if (!area_->append(false)) return false;
    setKey(record);
    area_->commit();
    return true;
  }
  return area_->lockRecord(area_->recno(), false);
}

// Does not seek: it rewrites whatever record is current, so lock() must have positioned on the
// intended record just before.
void SettingsTable::write(const RecordTexts& texts) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  area_->put(slot("DESCR"), Value::text(texts.descr));
  area_->put(slot("FILLER"), Value::text(texts.filler));
  area_->commit();
}

// Unlock with 0 frees every lock of the table, not one record.
void SettingsTable::release() {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  area_->unlock(0);
}

}  // namespace kob::company
