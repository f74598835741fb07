// WorkArea: movement, orders, seeks, filters, scopes and relations.
#include "platform/dbf/work_area.h"

#include <algorithm>

#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"

namespace kob::dbf {
namespace {

// Implements one work area over a table: movement either by record number or through a cursor over
// the controlling order's index tag, always skipping records that are not visible and, in an
// order, keys outside the top and bottom scopes. The flags eof_, bof_ and found_ are the area's
// record-pointer state, reset by each movement. The cursor is cached with the order number and
// table write serial it was placed under, so positionCursor can reuse it. Ordered operations call
// orderFault before and after touching the cursor, and every completed movement ends in afterMove,
// which drives the child areas of the relations. Errors go through check to the owner, or through
// the Runtime.
Ref<ErrorObject> missingField(const std::string& path, std::string_view name) {
  return tableError(eg::kBound, sub::kNoField, 0, path, "Campo inesistente: " + std::string(name));
}

}  // namespace

WorkArea::WorkArea(WorkAreas& owner, int number, std::string alias, std::unique_ptr<Table> table)
    : owner_(owner), number_(number), alias_(std::move(alias)), table_(std::move(table)) {
  // A table opened with no records stands on its phantom record, so the area starts at end of
  // file.
  eof_ = table_->atPhantom();
}

WorkArea::~WorkArea() {
  cursor_.reset();
  relations_.clear();
  filter_ = nullptr;
  table_.reset();
}

Runtime& WorkArea::runtime() { return owner_.runtime(); }

// A null error means success. Otherwise the owner's handling of the failure decides the value the
// calling operation returns.
bool WorkArea::check(Ref<ErrorObject> err) {
  if (!err) return true;
  return owner_.fail(std::move(err));
}

// The table reports failure through err; the value returned by raise (the handler's value) then
// becomes the field's value.
Value WorkArea::get(int field) {
  Ref<ErrorObject> err;
  Value v = table_->get(field, err);
  if (err) return runtime().raise(err);
  return v;
}

std::string WorkArea::text(std::string_view name) {
  const int pos = fieldPos(name);
  // fieldPos is 1-based with 0 meaning missing, so here a missing field quietly reads as "",
  // unlike value(), which raises.
  if (pos == 0) return {};
  Value v = get(pos - 1);
  return v.isText() ? v.textCopy() : std::string();
}

Value WorkArea::value(std::string_view name) {
  const int pos = fieldPos(name);
  if (pos == 0) {
    return runtime().raise(missingField(table_->path(), name));
  }
  return get(pos - 1);
}

double WorkArea::number(std::string_view name) { return value(name).asNumber(); }

Cents WorkArea::cents(std::string_view name) { return Cents::of(number(name)); }

Date WorkArea::date(std::string_view name) { return value(name).asDate(); }

bool WorkArea::logical(std::string_view name) { return value(name).asLogical(); }

void WorkArea::put(std::string_view name, const Value& v) {
  const int pos = fieldPos(name);
  if (pos == 0) {
    runtime().raise(missingField(table_->path(), name));
    return;
  }
  put(pos - 1, v);
}

void WorkArea::put(int field, const Value& v) {
  Ref<ErrorObject> err;
  if (!table_->put(field, v, err)) check(err);
}

// The evaluator captures the owner, this area's number and the runtime rather than this object.
// Each call selects this area through a WorkAreas::Selection for the duration of the evaluation,
// so field names in the text resolve against this area whatever area is current at the call.
Evaluator WorkArea::compile(std::string_view text) {
  Runtime* rt = &runtime();
  Ref<Expression> e = kob::compile(*rt, text);
  WorkAreas* w = &owner_;
  int n = number_;
  return [w, n, rt, e]() {
    WorkAreas::Selection s(*w, n);
    return e->eval(*rt);
  };
}

// Same as compile, but the text goes through compileSideEffectFree, because key and FOR texts are
// evaluated repeatedly while the index is kept up.
Evaluator WorkArea::compileKey(std::string_view text) {
  Runtime* rt = &runtime();
  Ref<Expression> e = compileSideEffectFree(*rt, text);
  WorkAreas* w = &owner_;
  int n = number_;
  return [w, n, rt, e]() {
    WorkAreas::Selection s(*w, n);
    return e->eval(*rt);
  };
}

void WorkArea::bindOrders() {
  auto& orders = table_->orders();
  std::vector<std::shared_ptr<CdxFile>> files;
  // Each index file is collected once, however many of its unbound tags are orders.
  for (const auto& o : orders)
    if (!o.bound() && std::find(files.begin(), files.end(), o.file) == files.end()) files.push_back(o.file);
  for (const auto& f : files) {
    const std::vector<TagDefinition>* defs = owner_.indexDefinition(f->path());
    if (!defs) continue;  // never defined by the program: read, never kept up
    // Both the tag count and each tag must agree. For example, a definition of 3 tags against a
    // file holding 2 makes same false before any tag is compared.
    bool same = static_cast<int>(defs->size()) == f->tagCount();
    for (int i = 0; same && i < f->tagCount(); ++i) same = sameTag(f->tag(i), (*defs)[static_cast<size_t>(i)]);
    if (!same) {
      // All of the file's orders are removed, not only the differing tag, and the Differs state
      // keeps the table from writing until the index is rebuilt.
      std::erase_if(orders, [&](const TableOrder& o) { return o.file == f; });
      table_->setIndexState(IndexState::Differs,
                            tableError(eg::kCorruption, sub::kIndexStale, 0, f->path(),
                                       "Indice diverso dalla definizione dell'archivio " + alias_ + ": va ricostruito",
                                       "DBUSEAREA"));
      continue;
    }
    for (auto& o : orders) {
      if (o.file != f || o.bound()) continue;
      // Definitions are matched to orders by tag position in the file, which the comparison above
      // has just checked tag by tag.
      o.definition = (*defs)[static_cast<size_t>(o.tag)];
      o.key = compileKey(o.definition.key);
      if (!o.definition.forCond.empty()) o.condition = compileKey(o.definition.forCond);
      o.recipe = owner_.keyRecipe(table_->layout(), o.definition.key, o.definition.forCond);
    }
  }
  table_->repairLeftAtOpen();
}

void WorkArea::recordDefinitions(const std::shared_ptr<CdxFile>& file) {
  std::vector<TagDefinition> defs(static_cast<size_t>(file->tagCount()));
  std::vector<char> seen(defs.size(), 0);
  for (const auto& o : table_->orders())
    if (o.file == file && o.bound() && o.tag >= 0 && o.tag < file->tagCount()) {
      defs[static_cast<size_t>(o.tag)] = o.definition;
      seen[static_cast<size_t>(o.tag)] = 1;
    }
  // A tag the program did not define keeps the file from being trusted again.
  if (std::find(seen.begin(), seen.end(), 0) != seen.end()) defs.pop_back();
  owner_.defineIndex(file->path(), std::move(defs));
}

// Two sources of fault: an error latched in the controlling index file by the last cursor
// operation, or an index state already not Sound. The first is turned into a corruption error and
// recorded as Damaged, so later calls report it through the else branch.
bool WorkArea::orderFault() {
  const TableOrder* o = controlling();
  if (!o) return false;
  Ref<ErrorObject> e = o->file->lastError();
  if (e) {
    // The file's latched error is cleared because the table's Damaged state now carries it for
    // every later call.
    o->file->clearError();
    e = tableError(eg::kCorruption, sub::kCorrupt, 0, o->file->path(),
                   "Indice dell'archivio " + alias_ + " danneggiato (" + e->description +
                       "): va ricostruito, alla prossima apertura dell'archivio",
                   e->operation);
    table_->setIndexState(IndexState::Damaged, e);
  } else if (table_->indexState() != IndexState::Sound) {
    e = table_->indexError();
  }
  if (!e) return false;
  Ref<ErrorObject> ignored;
  // Any error from this move is dropped on purpose, and eof_ is set only when the move to record 0
  // (the phantom) succeeded.
  if (table_->go(0, ignored)) eof_ = true;  // what the error says matters more than the move
  // The result of check is not used: an order fault always stops the caller.
  check(e);
  return true;
}

// ---- visibility and scopes ----

bool WorkArea::visible() {
  // The filter runs last, so with DELETED on it is never evaluated on a deleted record.
  if (table_->atPhantom()) return false;
  if (runtime().settings().deleted && table_->deleted()) return false;
  return !filter_ || filter_().asLogical();
}

const TableOrder* WorkArea::controlling() const {
  return order_ > 0 && order_ <= orderCount() ? &table_->orders()[order_ - 1] : nullptr;
}

bool WorkArea::scopeKeys(std::string& top, std::string& bottom) const {
  const TableOrder* o = controlling();
  top.clear();
  bottom.clear();
  if (!o) return false;
  if (!scopeTop_.isNil()) encodeSeekKey(scopeTop_, o->info().keyType, top);
  if (!scopeBottom_.isNil()) encodeSeekKey(scopeBottom_, o->info().keyType, bottom);
  // False also when both scope values are nil, which lets callers skip the scope work entirely.
  return !top.empty() || !bottom.empty();
}

// Only the first bytes of the key, as many as the scope key has, are compared, so the bottom scope
// includes every key that starts with it. For example, bottom "AB" keeps "ABZ" (its prefix "AB"
// equals "AB") and rejects "AC".
bool WorkArea::inScope(std::string_view key) const {
  std::string top, bottom;
  if (!scopeKeys(top, bottom)) return true;
  if (!top.empty() && key.substr(0, top.size()) < top) return false;
  if (!bottom.empty() && key.substr(0, bottom.size()) > bottom) return false;
  return true;
}

void WorkArea::setScope(const Value& top, const Value& bottom) {
  scopeTop_ = top;
  scopeBottom_ = bottom;
}

bool WorkArea::setFilter(std::string_view text, Evaluator ready) {
  // A ready evaluator is installed even with a blank text; only blank text with no evaluator
  // clears the filter.
  if (!ready && text.find_first_not_of(' ') == std::string_view::npos) {
    filter_ = nullptr;
    filterText_.clear();
    return true;
  }
  filter_ = ready ? std::move(ready) : compile(text);
  filterText_ = std::string(text);
  return true;
}

// ---- movement ----

bool WorkArea::toPhantom() {
  // Record 0 moves the table onto its phantom record. bof_ is left as the caller set it.
  Ref<ErrorObject> err;
  if (!table_->go(0, err)) return check(err);
  eof_ = true;
  return true;
}

void WorkArea::afterMove() {
  // A cycle of relations (A to B to A) stops at the area that started it.
  if (relating_ || relations_.empty()) return;
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(relating_);
  for (const auto& r : relations_) {
    WorkArea* child = owner_.area(r.child);
    if (!child) continue;
    Value v = r.key();
    // A child with an order does an exact, non-soft seek. Without one, a number is truncated and
    // clamped at 0 (7.9 goes to record 7, -3 to 0), and any non-number also gives 0, the phantom.
    if (child->order_ > 0) child->seek(v, false, false);
    else child->goTo(v.isNumber() ? static_cast<uint32_t>(std::max(0.0, v.asNumber())) : 0);
  }
}

// Requires a controlling order. A cursor made for another order is rebuilt, and cursorSerial_ is
// set to ~0 so that positionCursor's reuse test fails once.
CdxFile::Cursor& WorkArea::cursor() {
  const TableOrder* o = controlling();
  if (!cursor_ || cursorOrder_ != order_) {
    cursor_ = o->file->cursor(o->tag);
    cursorOrder_ = order_;
    cursorSerial_ = ~0ull;
  }
  // For a shared table the index file is refreshed on each use, to pick up other processes'
  // changes.
  if (table_->shared()) o->file->refresh();
  return *cursor_;
}

// Places the cursor on the current record; false when the record has no entry
// in the order (the cursor then stands on the entry its key would precede).
bool WorkArea::positionCursor() {
  CdxFile::Cursor& c = cursor();
  // The cursor is reused only when it already stands on this record, nothing has been written
  // since it was placed, and no changes are pending.
  if (!c.eof() && c.recno() == table_->recno() && cursorSerial_ == table_->writeSerial() && !table_->dirty())
    return true;
  Ref<ErrorObject> err;
  // Pending changes are flushed first so that the index holds the record's current key before it
  // is searched.
  if (!table_->flush(err)) check(err);
  err = nullptr;
  cursorSerial_ = table_->writeSerial();
  const TableOrder* o = controlling();
  std::string key;
  if (table_->atPhantom()) {
    // last then next leaves the cursor past every entry, the position of the phantom record.
    c.last();
    c.next();
    return false;
  }
  if (!o->bound()) {  // no key to compute: the record's entry is looked for
    for (bool more = c.first(); more; more = c.next())
      if (c.recno() == table_->recno()) return true;
    return false;
  }
  // First the key stored for the record is looked up together with its record number. Failing
  // that, the key is recomputed from the expression and a soft seek places the cursor where that
  // key would go.
  if (table_->keyOf(*o, key, err) && c.gotoKey(key, table_->recno())) return true;
  // Raises the error and still returns false, since the cursor was not placed.
  if (err) return check(err) && false;
  Value k = o->key();
  if (encodeKey(k, o->info().keyType, o->info().keyLength, key)) c.seek(key, true);
  return false;
}

// From the cursor's entry, the first visible record in scope in the given
// direction; none: end of file (forward) or false (backward).
bool WorkArea::fromCursor(bool forward) {
  // Uses cursor_ directly, so the caller must have obtained it through cursor() first. Recording
  // the serial lets the next positionCursor reuse this position.
  CdxFile::Cursor& c = *cursor_;
  Ref<ErrorObject> err;
  while (!c.eof() && inScope(c.key())) {
    if (!table_->go(c.recno(), err)) return check(err);
    if (visible()) {
      cursorSerial_ = table_->writeSerial();
      return true;
    }
    if (forward ? !c.next() : !c.prev()) break;
  }
  return false;
}

bool WorkArea::goTop() {
  eof_ = bof_ = found_ = false;
  bool ok;
  if (controlling()) {
    if (orderFault()) return false;
    CdxFile::Cursor& c = cursor();
    std::string top, bottom;
    scopeKeys(top, bottom);
    // A top scope is sought softly, so the walk starts at the first key at or after it.
    if (!top.empty()) c.seek(top, true);
    else c.first();
    ok = fromCursor(true);
    // The second check catches errors the cursor walk latched in the index file.
    if (orderFault()) return false;
  } else {
    Ref<ErrorObject> err;
    if (!table_->go(1, err)) return check(err);
    ok = visible() || moveNatural(1);
    // moveNatural running past the last record calls toPhantom, which sets eof_; the area then has
    // no visible record.
    if (eof_) ok = false;
  }
  if (!ok) {
    // No visible record: the area ends with both end of file and beginning of file set, yet still
    // returns true.
    toPhantom();
    bof_ = true;
  }
  afterMove();
  return true;
}

bool WorkArea::goBottom() {
  eof_ = bof_ = found_ = false;
  bool ok;
  if (controlling()) {
    if (orderFault()) return false;
    CdxFile::Cursor& c = cursor();
    std::string top, bottom;
    scopeKeys(top, bottom);
    if (!bottom.empty()) {
      // If the bottom key has no exact last entry, the cursor stands on the entry after it, so one
      // step back (or to the last entry, when past the end) reaches the final in-scope candidate.
      if (!c.seek(bottom, true, true)) {
        if (c.eof()) c.last();
        else c.prev();
      }
    } else {
      c.last();
    }
    ok = fromCursor(false);
    if (orderFault()) return false;
  } else {
    Ref<ErrorObject> err;
    uint32_t n = table_->recCount();
    if (!table_->go(n, err)) return check(err);
    ok = visible() || moveNatural(-1);
    // bof_ set by moveNatural means it ran off the top and called goTop, so the result is whatever
    // record goTop left visible.
    if (bof_) ok = visible();
  }
  if (!ok) {
    toPhantom();
    bof_ = true;
  }
  afterMove();
  return true;
}

// Goes to the number regardless of filter, DELETED or scope.
bool WorkArea::goTo(uint32_t recno) {
  Ref<ErrorObject> err;
  if (!table_->go(recno, err)) return check(err);
  eof_ = table_->atPhantom();
  bof_ = found_ = false;
  afterMove();
  return true;
}

bool WorkArea::recordRun(uint32_t n, uint32_t last, std::string_view& run) {
  Ref<ErrorObject> err;
  return table_->recordRun(n, last, run, err) || check(err);
}

// Steps one record number at a time and counts only visible records. For example, moving by -2
// from record 3 with record 2 deleted and DELETED on skips 2, counts 1, and then runs off the top
// to goTop with bof_ set.
bool WorkArea::moveNatural(int64_t n) {
  Ref<ErrorObject> err;
  int64_t remaining = n > 0 ? n : -n;
  uint32_t r = table_->recno();
  while (remaining > 0) {
    if (n > 0) {
      if (r >= table_->recCount()) return toPhantom();
      ++r;
    } else {
      if (r <= 1) {
        goTop();
        bof_ = true;
        return true;
      }
      --r;
    }
    if (!table_->go(r, err)) return check(err);
    if (visible()) --remaining;
  }
  return true;
}

bool WorkArea::moveInOrder(int64_t n) {
  bool on = positionCursor();
  CdxFile::Cursor& c = *cursor_;
  int64_t remaining = n > 0 ? n : -n;
  // When the record has no entry, positionCursor already left the cursor on the following entry,
  // so the first forward step takes it without next().
  bool pending = !on;  // the cursor already stands on the next entry
  while (remaining > 0) {
    bool moved;
    if (n > 0) {
      moved = pending ? !c.eof() : c.next();
    } else if (c.eof()) {
      moved = c.last();
    } else {
      moved = c.prev() && !c.bof();
    }
    pending = false;
    // Leaving the entries or the scope forward lands on the phantom record; backward, it lands on
    // the first record with bof_ set.
    if (!moved || c.eof() || !inScope(c.key())) {
      if (n > 0) return toPhantom();
      goTop();
      bof_ = true;
      return true;
    }
    Ref<ErrorObject> err;
    if (!table_->go(c.recno(), err)) return check(err);
    if (visible()) --remaining;
  }
  cursorSerial_ = table_->writeSerial();
  return true;
}

// skip(0) rereads the current record from the file and refreshes the children.
bool WorkArea::skip(int64_t n) {
  found_ = false;
  if (n == 0) {
    Ref<ErrorObject> err;
    if (!table_->reread(err)) return check(err);
    afterMove();
    return true;
  }
  bof_ = false;
  if (table_->atPhantom() || eof_) {
    if (n > 0) {
      toPhantom();
      afterMove();
      return true;
    }
    goBottom();
    if (eof_) {
      bof_ = true;
      return true;
    }
    // goBottom used up one backward step. For example, skip(-3) at end of file goes to the last
    // record and then moves by -2.
    if (++n == 0) return true;
  }
  eof_ = false;
  if (controlling() && orderFault()) return false;
  bool ok = controlling() ? moveInOrder(n) : moveNatural(n);
  if (controlling() && orderFault()) return false;
  // A backward overrun already ran afterMove inside goTop.
  if (!bof_) afterMove();
  return ok;
}

// ---- orders ----

bool WorkArea::setOrder(int n) {
  // Out-of-range orders are refused without changing anything. Dropping the cursor makes cursor()
  // build one for the new tag.
  if (n < 0 || n > orderCount()) return false;
  order_ = n;
  cursor_.reset();
  cursorOrder_ = -1;
  return true;
}

int WorkArea::orderByName(std::string_view tag) const {
  // Tag names are compared upper-cased; the result is 1-based, and the first match wins.
  std::string t = upperName(tag);
  for (int i = 0; i < orderCount(); ++i)
    if (table_->orders()[i].name() == t) return i + 1;
  return 0;
}

std::string WorkArea::orderKeyText(int n) const {
  return n > 0 && n <= orderCount() ? table_->orders()[n - 1].info().keyExpr : std::string();
}

std::string WorkArea::orderForText(int n) const {
  return n > 0 && n <= orderCount() ? table_->orders()[n - 1].info().forExpr : std::string();
}

bool WorkArea::seek(const Value& key, bool soft, bool last) {
  eof_ = bof_ = found_ = false;
  const TableOrder* o = controlling();
  if (!o) {
    toPhantom();
    return check(tableError(eg::kNoOrder, sub::kNoOrder, 0, table_->path(), "Nessun ordine attivo per la ricerca", "DBSEEK"));
  }
  Ref<ErrorObject> err;
  // The flush puts the current record's pending key into the index before the search.
  if (!table_->flush(err)) return check(err);
  if (orderFault()) return false;
  std::string k;
  if (!encodeSeekKey(key, o->info().keyType, k)) {
    toPhantom();
    return check(tableError(eg::kDataType, sub::kDataType, 0, table_->path(), "Tipo di dato errato nella chiave di ricerca", "DBSEEK"));
  }
  // Matching is by prefix, so a shorter key matches any entry that starts with it. For example,
  // "SMI" finds "SMITH" in a longer key.
  if (k.size() > o->info().keyLength) k.resize(o->info().keyLength);
  CdxFile::Cursor& c = cursor();
  auto matches = [&](std::string_view e) { return e.substr(0, k.size()) == k; };
  if (c.seek(k, false, last)) {
    while (!c.eof() && matches(c.key()) && inScope(c.key())) {
      if (!table_->go(c.recno(), err)) return check(err);
      if (visible()) {
        found_ = true;
        break;
      }
      if (last ? (!c.prev() || c.bof()) : !c.next()) break;
    }
  }
  if (!found_) {
    bool ok = false;
    if (soft) {
      std::string top, bottom;
      scopeKeys(top, bottom);
      // The seek looks for the last entry equal to the key. If it matches, every such entry was
      // invisible, so next() moves past them to the following key.
      if (!top.empty() && k.substr(0, top.size()) < top) {
        // A key before the scope: the first entry of the scope.
        c.seek(top, true, false);
      } else if (c.seek(k, true, true) && matches(c.key())) {
        c.next();
      }
      ok = !c.eof() && fromCursor(true);
    }
    if (!ok) toPhantom();
  }
  // A fault found at the end overrides a match.
  if (orderFault()) return found_ = false;
  cursorSerial_ = table_->writeSerial();
  afterMove();
  return found_;
}

uint64_t WorkArea::keyCount() {
  const TableOrder* o = controlling();
  // Without an order this is every record, including deleted and filtered ones; the filter is not
  // applied in the ordered case either.
  if (!o) return table_->recCount();
  std::string top, bottom;
  if (orderFault()) return 0;
  uint64_t n = 0;
  if (!scopeKeys(top, bottom)) {
    if (table_->shared()) o->file->refresh();
    n = o->file->keyCount(o->tag);
  } else {
    // A separate cursor counts the in-scope entries, so the area's own cursor and position stay
    // untouched.
    CdxFile::Cursor c = o->file->cursor(o->tag);
    bool more = top.empty() ? c.first() : (c.seek(top, true), !c.eof());
    for (; more && !c.eof() && inScope(c.key()); more = c.next()) ++n;
  }
  return orderFault() ? 0 : n;
}

uint64_t WorkArea::keyNo() {
  if (table_->atPhantom()) return 0;
  if (!controlling()) return table_->recno();
  if (orderFault()) return 0;
  if (!positionCursor()) {
    orderFault();
    return 0;
  }
  uint64_t n = cursor_->keyNumber();
  std::string top, bottom;
  // The position is counted from the scope's start. For example, cursor key number 12 with the
  // first in-scope entry at 5 gives 12 - (5 - 1) = 8.
  if (scopeKeys(top, bottom) && !top.empty()) {
    const TableOrder* o = controlling();
    CdxFile::Cursor c = o->file->cursor(o->tag);
    c.seek(top, true);
    if (!c.eof()) n -= c.keyNumber() - 1;
  }
  return orderFault() ? 0 : n;
}

bool WorkArea::gotoKeyNo(uint64_t n) {
  if (!controlling()) return goTo(static_cast<uint32_t>(n));
  if (orderFault()) return false;
  CdxFile::Cursor& c = cursor();
  std::string top, bottom;
  // The inverse of keyNo: with the scope starting at key number 5, n = 3 becomes 7. Visibility is
  // not checked.
  if (scopeKeys(top, bottom) && !top.empty()) {
    CdxFile::Cursor first = controlling()->file->cursor(controlling()->tag);
    first.seek(top, true);
    if (!first.eof()) n += first.keyNumber() - 1;
  }
  eof_ = bof_ = found_ = false;
  if (n == 0 || !c.gotoKeyNumber(n) || !inScope(c.key())) {
    toPhantom();
  } else {
    Ref<ErrorObject> err;
    if (!table_->go(c.recno(), err)) return check(err);
    cursorSerial_ = table_->writeSerial();
  }
  if (orderFault()) return false;
  afterMove();
  return true;
}

// ---- relations ----

bool WorkArea::addRelation(int childArea, std::string_view keyText, Evaluator key) {
  // Duplicate relations to the same child are accepted and each one is run.
  if (childArea == number_) return false;
  relations_.push_back({childArea, std::string(keyText), key ? std::move(key) : compile(keyText)});
  return true;
}

void WorkArea::removeRelationsTo(int child) {
  std::erase_if(relations_, [child](const Relation& r) { return r.child == child; });
}

// ---- writes and locks ----

bool WorkArea::append(bool releaseOthers) {
  bool refused = false;
  Ref<ErrorObject> err;
  if (!table_->append(releaseOthers, refused, err)) {
    // A refused append lock only sets NETERR and raises nothing.
    if (refused) {
      owner_.setNetErr(true);
      return false;
    }
    return check(err);
  }
  owner_.setNetErr(false);
  eof_ = bof_ = found_ = false;
  return true;
}

void WorkArea::setDeleted(bool on) {
  Ref<ErrorObject> err;
  if (!table_->setDeleted(on, err)) check(err);
}

bool WorkArea::lockRecord(uint32_t recno, bool releaseOthers) {
  Ref<ErrorObject> err;
  bool ok = table_->lockRecord(recno, releaseOthers, err);
  check(err);
  return ok;
}

bool WorkArea::lockFile() {
  Ref<ErrorObject> err;
  bool ok = table_->lockFile(err);
  check(err);
  return ok;
}

bool WorkArea::unlock(uint32_t recno) {
  Ref<ErrorObject> err;
  // Record 0 releases every lock held.
  bool ok = recno == 0 ? table_->unlockAll(err) : table_->unlockRecord(recno, err);
  return ok || check(err);
}

bool WorkArea::commit() {
  Ref<ErrorObject> err;
  return table_->commit(err) || check(err);
}

bool WorkArea::zap() {
  Ref<ErrorObject> err;
  if (!table_->zap(err)) return check(err);
  eof_ = bof_ = true;
  return true;
}

bool WorkArea::pack() {
  Ref<ErrorObject> err;
  // Index entries hold record numbers, which packing changes, so every order is rebuilt before
  // moving to the top.
  if (!table_->pack(err)) return check(err);
  if (!reindex()) return false;
  return goTop();
}

}  // namespace kob::dbf
