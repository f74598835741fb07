// GridTable: the table a grid form edits, as the grid sees it: records by
// position (record number in natural order, key position with a
// controlling index), blank appends, deletion with pack, insertion of a
// blank record before a position, emptying. GridTables is the Runtime
// service that gives the grid the table of the current work area; the
// default one works on the table engine's current work area.
#pragma once

#include <functional>
#include <memory>

namespace kob {
class Runtime;
}

namespace kob::forms {

class GridTable {
 public:
  virtual ~GridTable() = default;
  // Records (natural order) or keys (indexed).
  virtual int count() = 0;
  virtual bool indexed() = 0;
  // Makes the record at `pos` (1-based) current.
  virtual void goTo(int pos) = 0;
  // Appends a blank record, which becomes current.
  virtual void appendBlank() = 0;
  // Deletes the current record and packs the table.
  virtual void removeCurrent() = 0;
  // A blank record at `pos`; the records from `pos` on move one down.
  virtual void insertBlank(int pos) = 0;
  // Removes every record.
  virtual void empty() = 0;
};

class GridTables {
 public:
  using Factory = std::function<std::unique_ptr<GridTable>(Runtime&)>;
  void setFactory(Factory f) { factory_ = std::move(f); }
  // The table of the current work area.
  std::unique_ptr<GridTable> current(Runtime& rt) const;

 private:
  Factory factory_;
};

// The current work area through the table engine's functions by name
// (RECCOUNT, DBGOTO, DBAPPEND, DBDELETE, __DBPACK, __DBZAP, INDEXORD,
// ORDKEYCOUNT, ORDKEYGOTO, FCOUNT, FIELDGET, FIELDPUT).
std::unique_ptr<GridTable> workAreaGridTable(Runtime& rt);

}  // namespace kob::forms
