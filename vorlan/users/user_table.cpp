// Reading and writing the "$" records of `tabe`.
#include "vorlan/users/user_table.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_open.h"

namespace kob::users {

UserTable::UserTable(Runtime& rt, dbf::WorkArea& area) : rt_(&rt), area_(&area) {}

// Looks up the work area whose alias is "tabe"; nothing is opened here.
std::optional<UserTable> UserTable::opened(Runtime& rt) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find("tabe");
  if (!a) return std::nullopt;
  return UserTable(rt, *a);
}

// Opening can change the selected work area, so the earlier selection is restored when that area
// still exists, even if the open failed.
std::optional<UserTable> UserTable::open(Runtime& rt) {
  if (auto t = opened(rt)) return t;
  auto& areas = rt.service<dbf::WorkAreas>();
  const int old = areas.currentNumber();
  const bool ok = data::netAprFile(rt, "semnet\xA7tabe");
  if (areas.area(old)) areas.select(old);
  if (!ok) return std::nullopt;
  return opened(rt);
}

// fieldPos counts from 1, while get and put take slots counted from 0.
int UserTable::slot(const char* field) const { return area_->fieldPos(field) - 1; }

// A field whose value is not text reads as an empty string.
std::string UserTable::text(const char* field) {
  Value v = area_->get(slot(field));
  return v.isText() ? v.textCopy() : std::string();
}

// Index order 1 keys on kind and code, so code "000" is searched as "$000".
bool UserTable::seekCode(std::string_view code) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  area_->setOrder(1);
  area_->seek(Value::text("$" + std::string(code)), false, false);
  return area_->found();
}

// Every "$" record is scanned in code order and the first match wins, so " rossi " finds a stored
// "ROSSI" padded with blanks; on a match `tabe` stays on that record.
std::optional<std::string> UserTable::seekName(std::string_view name) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  const std::string wanted = upperAscii(trimmed(name));
  area_->setOrder(1);
  area_->seek(Value::text("$"), true, false);
  // The scan ends at the first record whose kind is no longer "$".
  for (; !area_->eof() && text("TIPO") == "$"; area_->skip(1))
    if (current().trimmedName() == wanted) return currentCode();
  return std::nullopt;
}

UserRecord UserTable::current() { return UserRecord::parse(text("DESCR"), text("FILLER")); }

std::string UserTable::currentCode() { return text("CODICE"); }

// The record number is restored afterwards, so `tabe` stays where it was whether or not the code
// was found.
std::optional<UserRecord> UserTable::find(std::string_view code) {
  const uint32_t back = area_->recno();
  std::optional<UserRecord> r;
  if (seekCode(code)) r = current();
  area_->goTo(back);
  return r;
}

bool UserTable::append(std::string_view code, const UserRecord& rec) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  if (!area_->append(false)) return false;
  area_->put(slot("TIPO"), Value::text("$"));
  area_->put(slot("CODICE"), Value::text(std::string(code)));
  area_->put(slot("DESCR"), Value::text(rec.descr()));
  area_->put(slot("FILLER"), Value::text(rec.filler));
  area_->commit();
  area_->unlock(area_->recno());
  return true;
}

// The whole DESCR and FILLER come from `rec` without reading the record again, so anything changed
// on disk since it was read is overwritten; update is the method that keeps such changes.
bool UserTable::rewrite(const UserRecord& rec) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  const uint32_t n = area_->recno();
  if (!area_->lockRecord(n, false)) return false;
  area_->put(slot("DESCR"), Value::text(rec.descr()));
  area_->put(slot("FILLER"), Value::text(rec.filler));
  area_->commit();
  area_->unlock(n);
  return true;
}

bool UserTable::update(const std::function<void(UserRecord&)>& change) {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  const uint32_t n = area_->recno();
  if (!area_->lockRecord(n, false)) return false;
  area_->goTo(n);  // what is on disk now, under the lock
  UserRecord r = current();
  change(r);
  area_->put(slot("DESCR"), Value::text(r.descr()));
  area_->put(slot("FILLER"), Value::text(r.filler));
  area_->commit();
  area_->unlock(n);
  return true;
}

std::string UserTable::tablePath() const { return area_->table().path(); }

// The record is only flagged as deleted; it stays in the file.
bool UserTable::removeCurrent() {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  const uint32_t n = area_->recno();
  if (!area_->lockRecord(n, false)) return false;
  area_->setDeleted(true);
  area_->commit();
  area_->unlock(n);
  return true;
}

// Only three-digit numeric codes below "900" count, so "999" and codes that are not numbers are
// skipped; with highest "041" the result is "042".
std::string UserTable::nextCode() {
  dbf::WorkAreas::Selection sel(rt_->service<dbf::WorkAreas>(), area_->number());
  int highest = 0;
  area_->setOrder(1);
  area_->seek(Value::text("$"), true, false);
  for (; !area_->eof() && text("TIPO") == "$"; area_->skip(1)) {
    const std::string c = trimmed(currentCode());
    if (c.size() == 3 && c < "900" && c.find_first_not_of("0123456789") == std::string::npos)
      highest = std::max(highest, std::stoi(c));
  }
  // When the highest code is "899", no code below 900 is left and the result is empty.
  if (highest + 1 >= 900) return {};
  std::string code = std::to_string(highest + 1);
  return std::string(3 - code.size(), '0') + code;
}

}  // namespace kob::users
