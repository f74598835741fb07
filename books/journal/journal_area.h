// Small helpers over the open tables of the journal: finding a table by its
// alias, visiting it with the selection, order and record put back at the
// end, and reading and writing fields by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

// The open work area of `alias`, nullptr when it is not open.
dbf::WorkArea* openArea(Runtime& rt, std::string_view alias);

// Selects a table for the life of the scope; with `restore`, its order and
// record are put back at the end as well.
class AreaVisit {
 public:
  AreaVisit(Runtime& rt, std::string_view alias, bool restore = true);
  ~AreaVisit();
  AreaVisit(const AreaVisit&) = delete;
  AreaVisit& operator=(const AreaVisit&) = delete;

  explicit operator bool() const { return area_ != nullptr; }
  dbf::WorkArea& operator*() const { return *area_; }
  dbf::WorkArea* operator->() const { return area_; }

 private:
  Runtime& rt_;
  dbf::WorkArea* area_ = nullptr;
  int previous_ = 0;
  bool restore_ = false;
  int order_ = 0;
  uint32_t recno_ = 0;
};

// Fields of the current record by name; a missing field reads nil and is
// not written.
Value field(dbf::WorkArea& a, std::string_view name);
std::string textField(dbf::WorkArea& a, std::string_view name);
double numberField(dbf::WorkArea& a, std::string_view name);
void putField(dbf::WorkArea& a, std::string_view name, const Value& v);

// Named variables: the visible value (nil when none) and assignment.
Value variable(Runtime& rt, std::string_view name);
std::string textVariable(Runtime& rt, std::string_view name);
void setVariable(Runtime& rt, std::string_view name, Value v);

// Text helpers of the journal's fixed-width fields.
std::string padRight(std::string_view s, size_t width);
std::string rtrim(std::string_view s);
// The refusal of the all-or-nothing writer without its opening words
// "Documento non registrato: " (the caller says what was not done).
std::string writerReason(const std::string& message);
// A number as `width` digits with leading zeros ("12" -> "000012").
std::string zeroPadded(long long n, size_t width);

}  // namespace kob::journal
