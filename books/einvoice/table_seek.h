// Seek: a look-up on an open table (by alias) that puts the table's order
// and record back where they stood when it goes out of scope; fields are
// read by name, "" / 0 / an empty date when missing or of another kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

class Seek {
 public:
  Seek(Runtime& rt, std::string_view alias) : area_(rt.service<dbf::WorkAreas>().find(alias)) {
    if (!area_) return;
    order_ = area_->order();
    recno_ = area_->eof() ? 0 : area_->recno();
  }
  ~Seek() {
    if (!area_) return;
    area_->setOrder(order_);
    if (recno_ > 0) area_->goTo(recno_);
    else area_->goTo(area_->table().recCount() + 1);
  }
  Seek(const Seek&) = delete;
  Seek& operator=(const Seek&) = delete;

  bool open() const { return area_ != nullptr; }
  bool find(int order, const std::string& key) {
    if (!area_) return false;
    area_->setOrder(order);
    return area_->seek(Value::text(key), false, false);
  }
  dbf::WorkArea& area() { return *area_; }
  std::string text(std::string_view field) const {
    const int pos = area_->fieldPos(field);
    if (pos <= 0) return "";
    const Value v = area_->get(pos - 1);
    return v.isText() ? v.textCopy() : std::string();
  }
  double number(std::string_view field) const {
    const int pos = area_->fieldPos(field);
    if (pos <= 0) return 0;
    const Value v = area_->get(pos - 1);
    return v.isNumber() ? v.asNumber() : 0;
  }
  Date date(std::string_view field) const {
    const int pos = area_->fieldPos(field);
    if (pos <= 0) return Date();
    const Value v = area_->get(pos - 1);
    return v.isDate() ? v.asDate() : Date();
  }

 private:
  dbf::WorkArea* area_;
  int order_ = 0;
  uint32_t recno_ = 0;
};

}  // namespace kob::fatturapa
