// GridTable over the current work area, through the table engine's
// functions by name.
//
// Inserting a blank record before a position appends one at the end and
// moves the field values of the later records one record down, from the end
// backwards; then the record at the position is blanked. No work table is
// needed, so nothing is written outside the table itself.
#include "vorlan/forms/grid_table.h"

#include <vector>

#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"

namespace kob::forms {

namespace {

class WorkAreaTable : public GridTable {
 public:
  explicit WorkAreaTable(Runtime& rt) : rt_(rt) {}

  int count() override { return indexed() ? num("ORDKEYCOUNT") : num("RECCOUNT"); }
  bool indexed() override { return num("INDEXORD") > 0; }
  void goTo(int pos) override { call(indexed() ? "ORDKEYGOTO" : "DBGOTO", {Value::integer(pos)}); }
  void appendBlank() override { call("DBAPPEND", {}); }
  void removeCurrent() override {
    call("DBDELETE", {});
    call("__DBPACK", {});
  }
  void empty() override { call("__DBZAP", {}); }
  void insertBlank(int pos) override {
    const int last = count();
    const int fields = num("FCOUNT");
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
  std::vector<Value> values(int fields) {
    std::vector<Value> out;
    for (int f = 1; f <= fields; ++f) out.push_back(call("FIELDGET", {Value::integer(f)}));
    return out;
  }
  void put(const std::vector<Value>& values) {
    for (size_t f = 0; f < values.size(); ++f)
      call("FIELDPUT", {Value::integer(static_cast<int64_t>(f + 1)), values[f]});
  }
  Value call(const char* name, std::vector<Value> args) {
    return callIfRegistered(rt_, name, std::move(args)).value_or(Value());
  }
  int num(const char* name) { return static_cast<int>(call(name, {}).asNumber()); }

  Runtime& rt_;
};

}  // namespace

std::unique_ptr<GridTable> workAreaGridTable(Runtime& rt) { return std::make_unique<WorkAreaTable>(rt); }

std::unique_ptr<GridTable> GridTables::current(Runtime& rt) const {
  return factory_ ? factory_(rt) : workAreaGridTable(rt);
}

}  // namespace kob::forms
