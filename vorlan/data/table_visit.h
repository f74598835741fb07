// TableVisit: a visit to an open table that leaves it as it found it. While
// the visit lasts the table may be filtered, ordered and moved at will; when
// the visit ends, however it ends (the end of the scope, a return, an
// exception), its filter, controlling order and record are put back as they
// stood when it began, in that order. A table that stood at end of file goes
// back to end of file, also when rows were added meanwhile.
//
// Visiting by alias selects the table for the life of the visit and selects
// the area selected before at the end. A table that is not open gives an
// empty visit (false), which puts nothing back but the selection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"

namespace kob::data {

// The open work area of `alias`, nullptr when it is not open.
dbf::WorkArea* openArea(Runtime& rt, std::string_view alias);

class TableVisit {
 public:
  // What a visit by alias puts back at the end: the table's place (filter,
  // order, record) and the selection, or the selection only (the table
  // stays where the visit left it).
  enum class Keep { place, selection };

  TableVisit(Runtime& rt, std::string_view alias, Keep keep = Keep::place);
  // A table in hand (null: an empty visit); the selection is not touched.
  explicit TableVisit(dbf::WorkArea* area);
  explicit TableVisit(dbf::WorkArea& area) : TableVisit(&area) {}
  ~TableVisit();
  TableVisit(const TableVisit&) = delete;
  TableVisit& operator=(const TableVisit&) = delete;

  explicit operator bool() const { return area_ != nullptr; }
  dbf::WorkArea& operator*() const { return *area_; }
  dbf::WorkArea* operator->() const { return area_; }
  dbf::WorkArea* area() const { return area_; }

  // The record current now is the one put back at the end (filter and order
  // still come back as they were).
  void keepPosition();

 private:
  void remember();
  void putBack();

  dbf::WorkAreas* areas_ = nullptr;  // set when the visit selected the table
  dbf::WorkArea* area_ = nullptr;
  int previous_ = 0;
  bool restore_ = false;
  std::string filterText_;
  dbf::Evaluator filter_;
  int order_ = 0;
  uint32_t recno_ = 0;  // 0: end of file
};

// Each visible record of `area` (passing its filter, and not deleted when
// deleted records are hidden) in record-number order, up to the count read
// at the start: records added meanwhile are not met. A long read costs less
// than skipping, which asks a shared file for its count on every move.
// `each` returns false to stop; false when a record could not be read (the
// error raised as by a skip).
bool visitByNumber(dbf::WorkArea& area, const std::function<bool()>& each);

// The same visit with each record handed over as its number and its bytes
// (deletion flag first), read in runs straight from the table's memory: the
// record pointer does not move from record to record, only at the end, to
// the record visitByNumber would leave it on (the last one read, or the one
// `each` stopped at). A filter, or relations that move other areas along,
// want the record current: that visit is then made by moving, each record's
// number and bytes handed over all the same. `each(uint32_t recno,
// std::string_view record)` returns false to stop; it must not move or write
// the area.
template <class Each>
bool visitNumberedRecords(dbf::WorkArea& area, Each&& each) {
  if (area.filterBlock() || !area.relations().empty())
    return visitByNumber(area, [&] { return each(area.recno(), std::string_view(area.table().recordBytes())); });
  const bool hideDeleted = area.runtime().settings().deleted;
  const uint32_t count = area.table().recCount();
  const size_t length = area.table().layout().recordLength();
  uint32_t r = 1;
  for (std::string_view run; r <= count;) {
    if (!area.recordRun(r, count, run)) return false;
    if (run.empty()) {  // gone meanwhile: at end of file, as a move finds it
      (void)area.goTo(r);
      return false;
    }
    for (size_t at = 0; at < run.size(); at += length, ++r) {
      const std::string_view record = run.substr(at, length);
      if (hideDeleted && record[0] == '*') continue;
      if (!each(r, record)) return area.goTo(r);
    }
  }
  return count == 0 || area.goTo(count);
}

// visitNumberedRecords for a visit that wants the bytes alone:
// `each(std::string_view record)`.
template <class Each>
bool visitRecordBytes(dbf::WorkArea& area, Each&& each) {
  return visitNumberedRecords(area, [&](uint32_t, std::string_view record) { return each(record); });
}

}  // namespace kob::data
