// Seek: a look-up on an open table (by alias), a table visit that does not
// change the selected area: the table's filter, order and record come back
// when it goes out of scope. Fields are read by the work area's typed
// readers (a missing field raises the engine's error).
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"
#include "vorlan/data/table_visit.h"

namespace kob::fatturapa {

class Seek {
 public:
  Seek(Runtime& rt, std::string_view alias) : visit_(data::openArea(rt, alias)) {}

  bool open() const { return static_cast<bool>(visit_); }
  bool find(int order, const std::string& key) {
    if (!visit_) return false;
    visit_->setOrder(order);
    return visit_->seek(Value::text(key), false, false);
  }
  dbf::WorkArea& area() { return *visit_; }
  std::string text(std::string_view field) const { return visit_->text(field); }
  double number(std::string_view field) const { return visit_->number(field); }
  Date date(std::string_view field) const { return visit_->date(field); }

 private:
  data::TableVisit visit_;
};

}  // namespace kob::fatturapa
