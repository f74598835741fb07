// Helpers over the open tables and the named variables of the journal.
#include "books/journal/journal_area.h"

#include "platform/lang/variables.h"

namespace kob::journal {

dbf::WorkArea* openArea(Runtime& rt, std::string_view alias) { return rt.service<dbf::WorkAreas>().find(alias); }

AreaVisit::AreaVisit(Runtime& rt, std::string_view alias, bool restore) : rt_(rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  previous_ = areas.currentNumber();
  area_ = areas.find(alias);
  if (!area_) return;
  areas.select(area_->number());
  restore_ = restore;
  order_ = area_->order();
  recno_ = area_->eof() ? 0 : area_->recno();
}

AreaVisit::~AreaVisit() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (area_ && restore_) {
    area_->setOrder(order_);
    if (recno_ > 0) area_->goTo(recno_);
    else area_->goTo(area_->table().recCount() + 1);
  }
  areas.select(previous_);
}

Value field(dbf::WorkArea& a, std::string_view name) {
  const int pos = a.fieldPos(name);
  return pos > 0 ? a.get(pos - 1) : Value();
}

std::string textField(dbf::WorkArea& a, std::string_view name) {
  Value v = field(a, name);
  return v.isText() ? v.textCopy() : std::string();
}

double numberField(dbf::WorkArea& a, std::string_view name) { return field(a, name).asNumber(); }

void putField(dbf::WorkArea& a, std::string_view name, const Value& v) {
  const int pos = a.fieldPos(name);
  if (pos > 0) a.put(pos - 1, v);
}

Value variable(Runtime& rt, std::string_view name) {
  Value* v = rt.service<Variables>().find(name);
  return v ? *v : Value();
}

std::string textVariable(Runtime& rt, std::string_view name) {
  Value v = variable(rt, name);
  return v.isText() ? v.textCopy() : std::string();
}

void setVariable(Runtime& rt, std::string_view name, Value v) { rt.service<Variables>().assign(name, std::move(v)); }

std::string padRight(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string rtrim(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string zeroPadded(long long n, size_t width) {
  std::string s = std::to_string(n < 0 ? 0 : n);
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

std::string writerReason(const std::string& message) {
  constexpr std::string_view prefix = "Documento non registrato: ";
  return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace kob::journal
