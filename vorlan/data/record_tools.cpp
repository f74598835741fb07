// DBGETVALUE, DBORDSEEK, DBSEEKWF, filters, relations and COPYREC.
#include "vorlan/data/record_tools.h"

#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"

namespace kob::data {
namespace {

dbf::WorkArea* currentArea(Runtime& rt) { return rt.service<dbf::WorkAreas>().current(); }

// Restores the controlling order at the end of the scope.
class OrderGuard {
 public:
  // The order is captured at construction, so the guard must be created before any setOrder call
  // in its scope.
  explicit OrderGuard(dbf::WorkArea& wa) : wa_(wa), order_(wa.order()) {}
  ~OrderGuard() {
    if (wa_.order() != order_) wa_.setOrder(order_);
  }
  OrderGuard(const OrderGuard&) = delete;
  OrderGuard& operator=(const OrderGuard&) = delete;

 private:
  dbf::WorkArea& wa_;
  int order_;
};

}  // namespace

Value dbGetValue(Runtime& rt, const Value& key, std::string_view expr, int order, bool last) {
  dbf::WorkArea* wa = currentArea(rt);
  if (!wa) return Value();
  bool wasEof = wa->eof();
  uint32_t at = wa->recno();
  Value result;
  {
    // The guard's scope closes before the goTo below, so the record pointer is restored under the
    // original controlling order.
    OrderGuard guard(*wa);
    if (order > 0) wa->setOrder(order);
    // The seek is not soft, so a missing key leaves the area at end of file and `expr` sees blank
    // fields there.
    wa->seek(key, false, last);
    result = evaluate(rt, expr);
  }
  // An area that started at end of file is put back there by going past the last record (recCount
  // + 1).
  if (wasEof) wa->goTo(wa->table().recCount() + 1);
  else wa->goTo(at);
  return result;
}

bool dbOrdSeek(Runtime& rt, const Value& key, bool soft, int order, bool last) {
  dbf::WorkArea* wa = currentArea(rt);
  if (!wa) return false;
  OrderGuard guard(*wa);
  if (order > 0) wa->setOrder(order);
  // The result is true only when the seek call succeeds and the area reports the key found. The
  // record pointer stays where the seek left it.
  bool found = wa->seek(key, soft, last) && wa->found();
  return found;
}

bool dbSeekWhileFor(Runtime& rt, std::string_view whileExpr, std::string_view forExpr) {
  dbf::WorkArea* wa = currentArea(rt);
  if (!wa) return false;
  // An empty expression counts as true, and a non-logical result counts as false.
  auto holds = [&rt](std::string_view e) {
    if (e.empty()) return true;
    Value v = evaluate(rt, e);
    return v.isLogical() && v.asLogical();
  };
  while (!wa->eof() && holds(whileExpr) && !holds(forExpr)) wa->skip(1);
  return !wa->eof() && holds(whileExpr) && holds(forExpr);
}

std::string dbGetSetFilter(Runtime& rt, std::string_view text) {
  dbf::WorkArea* wa = currentArea(rt);
  if (!wa) return {};
  std::string old = wa->filterText();
  wa->setFilter(text);
  return old;
}

std::vector<std::pair<int, std::string>> dbGetSetRelations(Runtime& rt,
                                                           const std::vector<std::pair<int, std::string>>* replace) {
  std::vector<std::pair<int, std::string>> old;
  dbf::WorkArea* wa = currentArea(rt);
  if (!wa) return old;
  // The old relations are copied before any replacement, so the caller gets back what was set on
  // entry.
  for (const auto& r : wa->relations()) old.emplace_back(r.child, r.text);
  if (replace) {
    wa->clearRelations();
    for (const auto& [child, text] : *replace) wa->addRelation(child, text);
  }
  return old;
}

void copyRecord(Runtime& rt, std::string_view source, const Value& key, bool append) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* dst = areas.current();
  dbf::WorkArea* src = areas.find(source);
  if (!dst || !src) return;
  if (!key.isNil()) {
    // The source area is selected only for the seek; leaving the block ends the selection.
    dbf::WorkAreas::Selection sel(areas, src->number());
    // A missing key returns before the append, so no empty record is added to the target.
    if (!src->seek(key, false, false) || !src->found()) return;
  }
  if (append) dst->append(false);
  // Fields are matched by position, and only up to the smaller field count; extra fields on either
  // side are left untouched.
  int count = std::min(src->fieldCount(), dst->fieldCount());
  for (int f = count - 1; f >= 0; --f) dst->put(f, src->get(f));
}

}  // namespace kob::data
