// WorkArea: one open table as the language sees it: the record pointer with
// end-of-file and beginning-of-file, the controlling order with its scopes,
// the filter, the relations to child areas, seeks and key positions.
//
// Visibility: a record is visible when it passes the filter and, with the
// DELETED setting on, is not deleted; movement skips the invisible ones. In an
// order, movement also stays inside the top and bottom scopes (key prefixes).
// Past the last visible record the area sits on the end-of-file record
// (recno = count + 1, every field blank) with EOF() true.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cents.h"
#include "platform/dbf/table.h"

namespace kob {
class Runtime;
}

namespace kob::dbf {

class WorkAreas;

// An index to build: key, FOR and WHILE expression texts; an empty file
// puts the tag into the table's own index file, else into a file of its own
// ("mem:" allowed).
struct IndexRequest {
  std::string file;
  std::string tag;
  std::string key;
  std::string forCond;
  std::string whileCond;
  bool unique = false;
  bool descending = false;
  // Called now and then while the index is built: records done, records in all.
  std::function<void(uint32_t, uint32_t)> progress;
  // Key and FOR already compiled by the caller, evaluated on the current
  // record of this area (the texts then describe the tag); empty: the
  // texts are compiled.
  std::function<Value()> readyKey, readyFor;
};

class WorkArea {
 public:
  WorkArea(WorkAreas& owner, int number, std::string alias, std::unique_ptr<Table> table);
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  int number() const { return number_; }
  const std::string& alias() const { return alias_; }
  Table& table() { return *table_; }
  Runtime& runtime();

  // Fields of the current record; errors are raised through the Runtime.
  int fieldCount() const { return static_cast<int>(table_->layout().fields().size()); }
  int fieldPos(std::string_view name) const { return table_->layout().fieldIndex(name) + 1; }  // 0: none
  Value get(int field);
  void put(int field, const Value& v);
  // The named field's value when it is text; "" when the field is missing or
  // holds no text.
  std::string text(std::string_view name);
  // Typed readers of the named field (any case). A missing field raises the
  // engine's "Campo inesistente" error through the Runtime, as get() does for
  // a field number out of range: the caller sees the handler's value, or the
  // error unwinds. A field of another type reads 0, an empty date or false.
  Value value(std::string_view name);
  double number(std::string_view name);
  // The named field's number at the cent, by the one rounding rule.
  Cents cents(std::string_view name);
  Date date(std::string_view name);
  bool logical(std::string_view name);
  // Writes the named field; a missing field raises the same error.
  void put(std::string_view name, const Value& v);

  // Movement. Each returns false only when an error was raised and handled.
  bool goTop();
  bool goBottom();
  bool goTo(uint32_t recno);
  bool skip(int64_t n);
  // The bytes of records n to `last` that lie together in memory
  // (Table::recordRun); the record pointer does not move. False only when an
  // error was raised and handled.
  bool recordRun(uint32_t n, uint32_t last, std::string_view& run);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  uint32_t recno() const { return table_->recno(); }
  bool deleted() const { return table_->deleted(); }

  // Orders: 0 is the natural order, 1.. the tags of the structural index, then
  // the temporary indexes in the order they were made.
  int orderCount() const { return static_cast<int>(table_->orders().size()); }
  int order() const { return order_; }
  bool setOrder(int n);
  int orderByName(std::string_view tag) const;  // 0 when missing
  const TableOrder* controlling() const;
  std::string orderKeyText(int n) const;
  std::string orderForText(int n) const;
  // Opens an index file and adds its tags as orders (the table's own index
  // file again: nothing to do). A missing file raises the index-open error
  // (21/1003, OS code 2).
  bool addIndexFile(std::string_view file);
  // Builds an index and makes it the controlling order.
  bool createIndex(const IndexRequest& request);
  // Removes every order (the structural index file is erased), or one tag.
  bool destroyOrders();
  // Closes the index files other than the table's own (their orders go away).
  void closeIndexFiles();
  bool destroyOrder(std::string_view tag);
  // Rebuilds every order from the records (exclusive use).
  bool reindex(const std::function<void(uint32_t, uint32_t)>& progress = {});

  // Seek in the controlling order. `soft`: not found stops on the next key.
  // `last`: the last record of the key.
  bool seek(const Value& key, bool soft, bool last);
  uint64_t keyCount();
  uint64_t keyNo();
  bool gotoKeyNo(uint64_t n);

  // Filter (empty text and no evaluator clear it). `ready` (a block) is used
  // as given; otherwise the text is compiled.
  bool setFilter(std::string_view text, Evaluator ready = {});
  const std::string& filterText() const { return filterText_; }
  // The filter's evaluator as set (empty when there is none).
  const Evaluator& filterBlock() const { return filter_; }
  // Scopes of the controlling order: a nil value clears that side.
  void setScope(const Value& top, const Value& bottom);
  Value scopeTop() const { return scopeTop_; }
  Value scopeBottom() const { return scopeBottom_; }

  // Relations: after each movement the child seeks the value of `keyText`
  // (in its controlling order; without one it goes to that record number).
  // An area cannot be its own child; a cycle of relations stops where it began.
  // `key` may be given ready (a block); else the text is compiled.
  bool addRelation(int childArea, std::string_view keyText, Evaluator key = {});
  void clearRelations() { relations_.clear(); }
  void removeRelationsTo(int child);
  struct Relation {
    int child;
    std::string text;
    Evaluator key;
  };
  const std::vector<Relation>& relations() const { return relations_; }

  // Locks and writes of the current record.
  bool append(bool releaseOthers);  // false: the append lock was refused (NETERR set)
  void setDeleted(bool on);
  bool lockRecord(uint32_t recno, bool releaseOthers);
  bool lockFile();
  bool unlock(uint32_t recno);  // 0: every lock; false when writing the pending changes failed
  bool commit();
  bool pack();
  bool zap();

  // Compiles an expression to evaluate with this area current.
  Evaluator compile(std::string_view text);
  // The same for a key or FOR condition: only side-effect-free texts.
  Evaluator compileKey(std::string_view text);
  // Binds the orders that have no expressions yet to the program's
  // definitions of their index file (WorkAreas::indexDefinition); a file whose
  // tags differ from them loses its orders and the table refuses writes.
  void bindOrders();
  // Checks every order against the records: keys recomputed, FOR conditions
  // applied, structure walked. Returns the problems found (empty: sound).
  std::vector<std::string> verify();

 private:
  bool visible();
  bool inScope(std::string_view key) const;
  bool scopeKeys(std::string& top, std::string& bottom) const;
  CdxFile::Cursor& cursor();
  bool positionCursor();
  bool settle(bool forward);
  bool moveInOrder(int64_t n);
  bool moveNatural(int64_t n);
  bool toPhantom();
  bool fromCursor(bool forward);
  void afterMove();
  bool check(Ref<ErrorObject> err);
  // Raises the error of a damaged or out-of-step controlling order (found by
  // the last movement, or known before) and leaves the area at end of file;
  // true when there was one.
  bool orderFault();
  void recordDefinitions(const std::shared_ptr<CdxFile>& file);
  bool buildOrder(TableOrder& o, const Evaluator& whileCond, bool fromCurrent,
                  const std::function<void(uint32_t, uint32_t)>& progress);

  WorkAreas& owner_;
  int number_;
  std::string alias_;
  std::unique_ptr<Table> table_;
  int order_ = 0;
  std::optional<CdxFile::Cursor> cursor_;
  int cursorOrder_ = -1;
  uint64_t cursorSerial_ = 0;
  bool eof_ = false;
  bool bof_ = false;
  bool found_ = false;
  std::string filterText_;
  Evaluator filter_;
  Value scopeTop_;
  Value scopeBottom_;
  std::vector<Relation> relations_;
  bool relating_ = false;
};

}  // namespace kob::dbf
