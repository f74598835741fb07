// Named semaphores over the `semnet` table and their stack.
#include "vorlan/data/semaphores.h"

#include <algorithm>

#include "platform/dbf/work_areas.h"
#include "vorlan/data/lock_wait.h"

namespace kob::data {
namespace {

constexpr const char* kSemnet = "SEMNET";

// The name is upper-cased, then trailing and leading spaces are cut. A name of only spaces becomes
// empty.
std::string trimmedUpper(std::string_view s) {
  std::string t = upperName(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  size_t b = t.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : t.substr(b);
}

// Walks `semnet` from the top without an order; true on the record of `name`.
bool locate(dbf::WorkArea& wa, const std::string& name) {
  int order = wa.order();
  wa.setOrder(0);
  wa.goTop();
  // fieldPos is 1-based. A missing NOMEFL field gives -1, so the loop never runs and the name is
  // reported not found.
  int field = wa.fieldPos("NOMEFL") - 1;
  bool found = false;
  while (field >= 0 && !wa.eof()) {
    Value v = wa.get(field);
    if (v.isText() && trimmedUpper(v.asText()) == name) {
      found = true;
      break;
    }
    wa.skip(1);
  }
  // The order is restored and the area sent back to the record reached by the scan. That is the
  // found record, or the end-of-file position when nothing matched.
  uint32_t at = wa.recno();
  wa.setOrder(order);
  wa.goTo(at);
  return found;
}

}  // namespace

bool Semaphores::take(std::string_view rawName) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.find(kSemnet);
  if (!wa) return false;
  // recLock, fileWait and appendBlank act on the current area, so `semnet` is selected for the
  // duration of this call.
  dbf::WorkAreas::Selection sel(areas, wa->number());
  std::string name = trimmedUpper(rawName);
  if (locate(*wa, name)) return recLock(rt_);
  // A missing name is created under a table lock, so two workstations cannot append the same name.
  if (!fileWait(rt_)) return false;
  // Another workstation may have made it while we waited for the table.
  if (locate(*wa, name)) return recLock(rt_);
  if (!appendBlank(rt_)) {
    // When the append fails, the table lock taken above is released before giving up.
    wa->unlock(0);
    return false;
  }
  wa->put(wa->fieldPos("NOMEFL") - 1, Value::text(name));
  // On success the table lock is kept. The new record stays current, and wait() pushes its number.
  wa->commit();
  return true;
}

bool Semaphores::take(uint32_t recno) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.find(kSemnet);
  if (!wa) return false;
  dbf::WorkAreas::Selection sel(areas, wa->number());
  wa->goTo(recno);
  return recLock(rt_);
}

// Only the first level uses `name`. Later calls lock the whole table whatever name they pass.
bool Semaphores::wait(std::string_view name) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (!areas.network()) return true;
  if (stack_.empty()) {
    if (!take(name)) return false;
    dbf::WorkArea* wa = areas.find(kSemnet);
    // The record number pushed is the one take() left current: the found record or the newly
    // appended one.
    stack_.push_back(wa ? wa->recno() : kWholeTable);
    return true;
  }
  // A whole-table level on top already covers everything, so only a new marker is pushed.
  if (stack_.back() != kWholeTable) {
    dbf::WorkArea* wa = areas.find(kSemnet);
    if (!wa) return false;
    dbf::WorkAreas::Selection sel(areas, wa->number());
    if (!fileWait(rt_)) return false;
  }
  stack_.push_back(kWholeTable);
  return true;
}

bool Semaphores::signal() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (!areas.network()) return true;
  // Example: wait("A") on record 7 gives [7]; wait("B") gives [7, 0]; signal() leaves [7], drops
  // the table lock and locks record 7 again.
  if (!stack_.empty()) stack_.pop_back();
  dbf::WorkArea* wa = areas.find(kSemnet);
  if (!wa) return true;
  // After the last level, every lock of `semnet` goes, including a table lock kept from creating a
  // name.
  if (stack_.empty()) {
    dbf::WorkAreas::Selection sel(areas, wa->number());
    wa->unlock(0);
    return true;
  }
  if (stack_.back() == kWholeTable) return true;
  // Back to one record: the table lock goes, the record is taken again.
  wa->unlock(0);
  return take(stack_.back());
}

}  // namespace kob::data
