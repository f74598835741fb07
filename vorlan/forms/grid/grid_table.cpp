// GridTable over the current work area of the table engine.
//
// Inserting a blank record before a position appends one at the end and
// moves the field values of the later records one record down, from the end
// backwards; then the record at the position is blanked. No work table is
// needed, so nothing is written outside the table itself.
#include "vorlan/forms/grid/grid_table.h"

#include <algorithm>
#include <vector>

#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"

namespace kob::forms {

namespace {

class WorkAreaTable : public GridTable {
 public:
  explicit WorkAreaTable(Runtime& rt) : rt_(rt) {}

  int count() override {
    dbf::WorkArea* w = current();
    if (!w) return 0;
    return static_cast<int>(w->order() > 0 ? w->keyCount() : w->table().recCount());
  }
  bool indexed() override {
    dbf::WorkArea* w = current();
    return w && w->order() > 0;
  }
  void goTo(int pos) override {
    dbf::WorkArea* w = inUse("DBGOTO");
    if (!w) return;
    if (w->order() > 0)
      w->gotoKeyNo(static_cast<uint64_t>(std::max(pos, 0)));
    else
      w->goTo(static_cast<uint32_t>(std::max(pos, 0)));
  }
  void appendBlank() override {
    if (dbf::WorkArea* w = inUse("DBAPPEND")) w->append(true);
  }
  void removeCurrent() override {
    dbf::WorkArea* w = inUse("DBDELETE");
    if (!w) return;
    w->setDeleted(true);
    w->pack();
  }
  void empty() override {
    if (dbf::WorkArea* w = inUse("__DBZAP")) w->zap();
  }
  void insertBlank(int pos) override {
    dbf::WorkArea* w = inUse("DBAPPEND");
    if (!w) return;
    const int last = count();
    const int fields = w->fieldCount();
    appendBlank();
    const std::vector<Value> blanks = values(fields);
    for (int rec = last; rec >= pos; --rec) {
      goTo(rec);
      const std::vector<Value> moved = values(fields);
      goTo(rec + 1);
      put(moved);
    }
    if (pos > last) return;
    goTo(pos);
    put(blanks);
  }

 private:
  dbf::WorkArea* current() { return rt_.service<dbf::WorkAreas>().current(); }
  // The current work area; none raises the engine's error for `operation`
  // (and gives null when the handler lets the program go on).
  dbf::WorkArea* inUse(const char* operation) {
    dbf::WorkArea* w = current();
    if (!w) rt_.raise(dbf::tableError(eg::kNoTable, dbf::sub::kNoTable, 0, {}, "Area di lavoro non in uso", operation));
    return w;
  }
  std::vector<Value> values(int fields) {
    std::vector<Value> out;
    if (dbf::WorkArea* w = inUse("FIELDGET"))
      for (int f = 0; f < fields; ++f) out.push_back(w->get(f));
    return out;
  }
  void put(const std::vector<Value>& values) {
    if (dbf::WorkArea* w = inUse("FIELDPUT"))
      for (size_t f = 0; f < values.size(); ++f) w->put(static_cast<int>(f), values[f]);
  }

  Runtime& rt_;
};

}  // namespace

std::unique_ptr<GridTable> workAreaGridTable(Runtime& rt) { return std::make_unique<WorkAreaTable>(rt); }

std::unique_ptr<GridTable> GridTables::current(Runtime& rt) const {
  return factory_ ? factory_(rt) : workAreaGridTable(rt);
}

}  // namespace kob::forms
