// WorkArea: building, rebuilding, destroying and checking orders.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/key_words.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"

namespace kob::dbf {
namespace {

using KeyedRecord = std::pair<std::string, uint32_t>;

// Takes the text after the last "/" or ":", cuts it at its first dot, keeps at most 10 characters
// and upper-cases them. For example, "dati/movimentimagazzino.cdx" gives "MOVIMENTIM".
std::string baseTagName(std::string_view path) {
  size_t slash = path.find_last_of("/:");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.find('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  return upperName(base.substr(0, 10));
}

// Appends ".cdx" only when the last path segment has no dot. For example, "dati.v2/ordini" gets
// it, because its only dot comes before the slash, and "ordini.idx" is kept as written.
std::string withIndexExtension(std::string p) {
  size_t slash = p.find_last_of("/:");
  size_t dot = p.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) p += ".cdx";
  return p;
}

// Restores the record pointer of a table when the scope ends.
class PositionGuard {
 public:
  // The record number is taken at construction. The destructor goes back to it even when the
  // guarded work failed part way.
  explicit PositionGuard(Table& t) : t_(t), recno_(t.recno()) {}
  ~PositionGuard() {
    Ref<ErrorObject> err;
    if (!t_.go(recno_, err)) {
      // the error of the work this guards is the one reported
    }
  }
  PositionGuard(const PositionGuard&) = delete;
  PositionGuard& operator=(const PositionGuard&) = delete;

 private:
  Table& t_;
  uint32_t recno_;
};

// What differs between the entries a tag holds and those its records call for
// ("" when they agree). A unique tag holds one record for each key (any of them,
// since the first one may have changed its key since); a tag built with WHILE
// holds part of them.
std::string compareEntries(const TableOrder& o, std::vector<KeyedRecord> stored, std::vector<KeyedRecord> expected) {
  // Both lists are sorted by key and then by record number, because std::includes, std::unique and
  // the final equality test all need sorted input.
  std::sort(stored.begin(), stored.end());
  std::sort(expected.begin(), expected.end());
  // A partial or unique tag may hold fewer entries than there are records, but each pair it holds
  // must be one that the records produce. Duplicates count, since std::includes works on
  // multisets.
  if (o.partial || o.info().unique) {
    if (!std::includes(expected.begin(), expected.end(), stored.begin(), stored.end()))
      return "chiavi senza il loro record";
    // For a partial tag that is not unique, being a subset is all that is checked.
    if (!o.info().unique) return {};
    auto sameKey = [](const KeyedRecord& a, const KeyedRecord& b) { return a.first == b.first; };
    // Counts distinct keys. Removing adjacent pairs that share a key works here only because the
    // list is already sorted by key.
    auto keysOf = [&](std::vector<KeyedRecord> v) {
      v.erase(std::unique(v.begin(), v.end(), sameKey), v.end());
      return v.size();
    };
    // Fewer distinct keys than stored entries means one key appears twice.
    if (keysOf(stored) != stored.size()) return "chiave ripetuta in un tag univoco";
    // The tag must hold one entry for each distinct key among the records. For example, stored
    // {(A,3),(B,1)} against expected {(A,2),(A,3),(B,1)} gives 2 distinct keys for 2 entries, so
    // the check passes.
    if (keysOf(expected) != stored.size()) return "chiavi mancanti in un tag univoco";
    return {};
  }
  // A full tag must first match in count; the message gives both counts.
  if (stored.size() != expected.size())
    return std::to_string(stored.size()) + " chiavi, " + std::to_string(expected.size()) + " record";
  // With equal counts, the sorted pairs must be identical, so a wrong key or a wrong record number
  // is reported.
  return stored == expected ? std::string() : "chiavi diverse dai record";
}

}  // namespace

bool WorkArea::buildOrder(TableOrder& o, const Evaluator& whileCond, bool fromCurrent,
                          const std::function<void(uint32_t, uint32_t)>& progress) {
  // The keys side by side in one buffer, sorted through small entries: far
  // fewer allocations and better locality than a string per key.
  using Entry = KeyEntry;
  // The lease lends the owner's buffers, which are kept between builds, so repeated builds reuse
  // their capacity.
  OrderScratch::Lease scratch(owner_.orderScratch());
  std::string& arena = scratch.arena();
  std::vector<Entry>& entries = scratch.entries();
  Ref<ErrorObject> err;
  uint32_t total = table_->recCount();
  // Room for a key of every record, within reason: no copies while it grows.
  entries.reserve(std::min<size_t>(total, size_t{1} << 22));
  // Both reserves are capped, at 1<<22 entries and 1<<26 bytes. Past those caps, the buffers
  // simply grow as they fill. The product is computed in size_t.
  arena.reserve(std::min<size_t>(size_t{total} * o.info().keyLength, size_t{1} << 26));
  // Progress is reported about once per 1/10000 of the records. For example, 50000 records give a
  // step of 5, and anything under 10000 records gives a step of 1.
  uint32_t step = std::max<uint32_t>(1, total / 10000);
  uint32_t done = 0;
  std::string key;
  // Adds an entry only when keyOf yields a key. The entry holds the key's first two words for fast
  // comparison, its offset and length in the arena, and the record number. It returns false once
  // an error is set, so the scan stops.
  auto collect = [&]() {
    if (table_->keyOf(o, key, err)) {
      entries.push_back({{keyWord(key, 0), keyWord(key, 8)}, arena.size(), static_cast<uint32_t>(key.size()), table_->recno()});
      arena += key;
    }
    // Progress counts every record visited, keyed or not. The done == total case makes sure the
    // last tick is reported even when total is not a multiple of step.
    if (progress && (++done % step == 0 || done == total)) progress(done, total);
    return !err;
  };
  {
    // The guard's scope ends before sorting, so the record pointer is restored before any error is
    // returned.
    PositionGuard guard(*table_);
    if (fromCurrent) {
      // This branch is used for WHILE builds. It walks forward with skip(1) from the current
      // record and stops at end of file or when the condition turns false. Only visible records
      // are keyed.
      while (!eof_ && (!whileCond || whileCond().asLogical())) {
        if (visible() && !collect()) break;
        skip(1);
      }
    } else {
      // Without WHILE, every record number from 1 to total is visited physically, whether it is
      // visible or not.
      for (uint32_t r = 1; r <= total && !err; ++r) {
        if (!table_->go(r, err)) break;
        collect();
      }
    }
  }
  if (err) return check(err);
  // These views stay valid because the arena no longer grows after collection.
  auto keyOfEntry = [&arena](const Entry& e) { return std::string_view(arena).substr(e.offset, e.length); };
  // The two head words decide most comparisons; the full key bytes are compared only when both
  // heads are equal. Equal keys are ordered by record number.
  auto before = [&](const Entry& a, const Entry& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    const int c = keyOfEntry(a).compare(keyOfEntry(b));
    return c < 0 || (c == 0 && a.recno < b.recno);
  };
  // The sort is skipped when the keys were collected already in order.
  if (!std::is_sorted(entries.begin(), entries.end(), before)) std::sort(entries.begin(), entries.end(), before);
  size_t i = 0;
  // beginIndexWork must succeed before the tag is written. Every path after it goes through
  // endIndexWork, which is told whether the build succeeded.
  if (!table_->beginIndexWork(*o.file, err)) return check(err);
  // buildTag pulls the sorted entries one at a time through this callback. Returning false tells
  // it the entries are exhausted.
  bool ok = o.file->buildTag(o.tag, [&](std::string& next, uint32_t& recno) {
    if (i == entries.size()) return false;
    next.assign(keyOfEntry(entries[i]));
    recno = entries[i].recno;
    ++i;
    return true;
  });
  // The file's own error is taken and cleared so it does not linger on the file. A generic write
  // error is used only when the file reported none.
  if (!ok) {
    err = o.file->lastError();
    o.file->clearError();
    if (!err) err = tableError(eg::kWrite, sub::kWrite, 0, o.file->path(), "Costruzione dell'indice non riuscita");
  }
  // endIndexWork runs even after a failed build. The result is false when either the build or
  // endIndexWork failed.
  if (!table_->endIndexWork(*o.file, ok, err) || !ok) return check(err);
  return true;
}

bool WorkArea::createIndex(const IndexRequest& request) {
  Ref<ErrorObject> err;
  // The flush comes first, so pending record writes are reflected in the keys.
  if (!table_->flush(err)) return check(err);
  // Ready evaluators from the request take precedence over compiling the request's texts.
  Evaluator key = request.readyKey ? request.readyKey : compileKey(request.key);
  Evaluator cond = request.readyFor ? request.readyFor : request.forCond.empty() ? Evaluator() : compileKey(request.forCond);
  Evaluator whileCond = request.whileCond.empty() ? Evaluator() : compile(request.whileCond);
  TagInfo info;
  info.keyExpr = request.key;
  info.forExpr = request.forCond;
  info.unique = request.unique;
  info.descending = request.descending;
  // The key is evaluated once, on the current record, to learn its type and length; keyShape
  // rejects key types it cannot index.
  Value sample = key();
  if (!keyShape(sample, info.keyType, info.keyLength))
    return check(tableError(eg::kDataType, sub::kDataType, 0, table_->path(), "Tipo di chiave dell'indice non valido", "INDEX"));
  std::shared_ptr<CdxFile> file;
  bool structural = request.file.empty();
  if (structural) {
    if (!table_->ensureStructuralIndex(err)) return check(err);
    file = table_->structuralIndex();
    info.name = upperName(request.tag.empty() ? alias_ + std::to_string(orderCount() + 1) : request.tag);
  } else {
    std::string path = withIndexExtension(owner_.resolvePath(request.file));
    // An index file already open under the same path is shared with the new tag; a new file is
    // created only when none is open.
    for (auto& o : table_->orders())
      if (!o.structural && o.file->path() == path) file = o.file;
    if (!file) {
      auto made = CdxFile::create(table_->fileSystem(), path, err);
      if (!made) return check(err);
      made->setCacheLimit(table_->indexCachePages());
      file = std::move(made);
    }
    info.name = upperName(request.tag.empty() ? baseTagName(path) : request.tag);
  }
  if (info.name.size() > 10) info.name.resize(10);
  auto& orders = table_->orders();
  if (!table_->beginIndexWork(*file, err)) return check(err);
  bool removed = true;
  // A tag with the same name is replaced. Its order is dropped and the tag removed, and the file's
  // other orders look up their tag numbers again, because removal can shift them.
  if (file->findTag(info.name) >= 0) {
    std::erase_if(orders, [&](const TableOrder& o) { return o.file == file && o.name() == info.name; });
    removed = file->removeTag(info.name);
    for (auto& o : orders)
      if (o.file == file) o.tag = file->findTag(o.name());
  }
  // If the old tag could not be removed, tag stays -1 and the error path is taken.
  int tag = removed ? file->addTag(info) : -1;
  if (tag < 0) {
    err = file->lastError();
    file->clearError();
    if (!err) err = tableError(eg::kCreate, sub::kIndexOpen, 0, file->path(), "Impossibile creare l'indice", "INDEX");
  }
  if (!table_->endIndexWork(*file, tag >= 0, err) || tag < 0) return check(err);
  TagDefinition def{info.name, request.key, request.forCond, request.unique, request.descending};
  TableOrder order{file, tag, structural, key, cond, !request.whileCond.empty(), def};
  // A recipe is made only when both key and condition came as texts.
  if (!request.readyKey && !request.readyFor)
    order.recipe = makeKeyRecipe(table_->layout(), request.key, request.forCond);
  // A structural order goes after the last structural order and before the first non-structural
  // one; other orders go at the end. For example, with [S1,S2,T1] the new order is number 3 and T1
  // becomes 4.
  auto at = orders.end();
  if (structural) at = std::find_if(orders.begin(), orders.end(), [](const TableOrder& o) { return !o.structural; });
  int number = static_cast<int>(at - orders.begin()) + 1;
  orders.insert(at, order);
  // Order numbers may have shifted, so the cached cursor is dropped.
  cursor_.reset();
  cursorOrder_ = -1;
  // The inserted order is reached through its index. It is built from the current record only for
  // a WHILE request.
  if (!buildOrder(orders[number - 1], whileCond, !request.whileCond.empty(), request.progress)) return false;
  recordDefinitions(file);
  // The new order becomes the controlling order and the area moves to its first record.
  setOrder(number);
  return goTop();
}

bool WorkArea::addIndexFile(std::string_view name) {
  std::string path = withIndexExtension(owner_.resolvePath(name));
  Ref<ErrorObject> err;
  // The table's own structural index is treated separately. If it is already open, nothing is
  // done; otherwise its tags become structural orders placed before any non-structural ones.
  if (path == Table::indexPath(table_->path())) {
    if (table_->structuralIndex()) return true;
    if (!table_->fileSystem().exists(path))
      return check(tableError(eg::kOpen, sub::kIndexOpen, oscode::kNotFound, path, "Indice inesistente", "ORDLISTADD"));
    if (!table_->ensureStructuralIndex(err)) return check(err);
    auto& orders = table_->orders();
    auto at = std::find_if(orders.begin(), orders.end(), [](const TableOrder& o) { return !o.structural; });
    std::vector<TableOrder> tags;
    for (int i = 0; i < table_->structuralIndex()->tagCount(); ++i)
      tags.push_back({table_->structuralIndex(), i, true, {}, {}, false, {}});
    orders.insert(at, tags.begin(), tags.end());
  } else {
    // A file that is already open under this path is not added twice.
    for (auto& o : table_->orders())
      if (o.file->path() == path) return true;
    if (!table_->fileSystem().exists(path))
      return check(tableError(eg::kOpen, sub::kIndexOpen, oscode::kNotFound, path, "Indice inesistente", "ORDLISTADD"));
    // The file is opened read-only when the table is.
    std::shared_ptr<CdxFile> file = CdxFile::open(table_->fileSystem(), path, table_->readOnly(), err);
    if (!file) return check(err);
    file->setCacheLimit(table_->indexCachePages());
    for (int i = 0; i < file->tagCount(); ++i) table_->orders().push_back({file, i, false, {}, {}, false, {}});
  }
  cursor_.reset();
  cursorOrder_ = -1;
  bindOrders();
  return true;
}

// Returns the area to natural order (0) with no orders. It also erases the structural index file,
// which is not an error when the file is absent.
bool WorkArea::destroyOrders() {
  Ref<ErrorObject> err;
  if (!table_->flush(err)) return check(err);
  cursor_.reset();
  cursorOrder_ = -1;
  order_ = 0;
  table_->orders().clear();
  table_->dropStructuralIndex();
  std::string path = Table::indexPath(table_->path());
  std::error_code ec;
  if (!table_->fileSystem().eraseIfPresent(path, ec))
    return check(tableError(eg::kWrite, sub::kWrite, ec.value(), path, "Impossibile cancellare l'indice", "ORDDESTROY"));
  // The definitions recorded for the path are replaced with an empty list.
  owner_.defineIndex(path, {});
  table_->clearIndexState();
  return true;
}

void WorkArea::closeIndexFiles() {
  Ref<ErrorObject> err;
  // A flush failure is raised, but closing still goes on, as it does for each file that fails to
  // release.
  if (!table_->flush(err)) check(err);
  for (auto& x : table_->orders()) {
    Ref<ErrorObject> e;
    if (!x.structural && !table_->releaseIndexFile(x.file.get(), e)) check(e);
  }
  // The controlling order is read before the erase, while its pointer is still valid.
  const TableOrder* o = controlling();
  bool wasTemporary = o && !o->structural;
  std::erase_if(table_->orders(), [](const TableOrder& x) { return !x.structural; });
  cursor_.reset();
  cursorOrder_ = -1;
  // Structural orders come first, so their numbers do not change. The order resets to 0 only when
  // the controlling order came from a closed file or now lies past the end.
  if (wasTemporary || order_ > orderCount()) order_ = 0;
}

bool WorkArea::destroyOrder(std::string_view tag) {
  int n = orderByName(tag);
  // An unknown tag returns false without raising an error.
  if (n == 0) return false;
  auto& orders = table_->orders();
  // The file pointer and the name are copied before the erase destroys the order that holds them.
  std::shared_ptr<CdxFile> file = orders[n - 1].file;
  std::string name = orders[n - 1].name();
  Ref<ErrorObject> err;
  if (!table_->beginIndexWork(*file, err)) return check(err);
  orders.erase(orders.begin() + (n - 1));
  bool removed = file->removeTag(name);
  if (!removed) {
    err = file->lastError();
    file->clearError();
  }
  // Tag numbers inside the file can shift after removal, so the file's remaining orders look
  // theirs up again.
  for (auto& o : orders)
    if (o.file == file) o.tag = file->findTag(o.name());
  cursor_.reset();
  cursorOrder_ = -1;
  // The controlling number follows the removal. For example, order 4 with n 2 becomes 3, and
  // removing the controlling order itself gives 0.
  if (order_ == n) order_ = 0;
  else if (order_ > n) --order_;
  if (!table_->endIndexWork(*file, removed, err) || !removed) return check(err);
  recordDefinitions(file);
  // The file is released once no order uses it any more.
  bool stillUsed = std::any_of(orders.begin(), orders.end(), [&](const TableOrder& o) { return o.file == file; });
  if (!stillUsed && !table_->releaseIndexFile(file.get(), err)) return check(err);
  return true;
}

bool WorkArea::reindex(const std::function<void(uint32_t, uint32_t)>& progress) {
  Ref<ErrorObject> err;
  if (!table_->flush(err)) return check(err);
  cursor_.reset();
  cursorOrder_ = -1;
  // The structural file is made afresh from the tag definitions, so that a file
  // damaged by a writer that stopped half way does not get in the way.
  // Only the program's definitions are built from: an order read from a file
  // the program never defined cannot be rebuilt.
  std::vector<TagDefinition> tags;
  std::vector<TableOrder> temporary;
  for (auto& o : table_->orders()) {
    // Any order without the program's definition stops the rebuild before anything is changed.
    if (!o.bound())
      return check(tableError(eg::kCorruption, sub::kIndexOpen, 0, o.file->path(),
                              "Impossibile ricostruire l'indice " + o.name() + ": manca la definizione del programma",
                              "REINDEX"));
    if (o.structural) tags.push_back(o.definition);
    else temporary.push_back(o);
  }
  // order_ is saved here because destroyOrders sets it to 0.
  int order = order_;
  if (!tags.empty()) {
    // destroyOrders also drops the non-structural orders, so they are put back after the
    // structural tags are remade. Each createIndex appends to the structural group, which keeps
    // the original tag order.
    if (!destroyOrders()) return false;
    for (const TagDefinition& t : tags) {
      IndexRequest s;
      s.tag = t.name;
      s.key = t.key;
      s.forCond = t.forCond;
      s.unique = t.unique;
      s.descending = t.descending;
      s.progress = progress;
      if (!createIndex(s)) return false;
    }
    for (auto& o : temporary) table_->orders().push_back(o);
  }
  // Non-structural orders are rebuilt in place over all records without WHILE. When there are no
  // structural tags, this is the only rebuild done.
  for (auto& o : table_->orders())
    if (!o.structural && !buildOrder(o, {}, false, progress)) return false;
  setOrder(order);
  return true;
}

std::vector<std::string> WorkArea::verify() {
  std::vector<std::string> problems;
  Ref<ErrorObject> err;
  // A failed flush is reported as the only problem.
  if (!table_->flush(err)) {
    problems.push_back(err->description);
    return problems;
  }
  PositionGuard guard(*table_);
  uint32_t total = table_->recCount();
  for (auto& o : table_->orders()) {
    // A shared table's index file is refreshed so that other writers' changes are seen.
    if (table_->shared()) o.file->refresh();
    std::vector<KeyedRecord> stored, expected;
    std::string problem;
    // verifyTag checks the tag's own structure and fills stored. When it fails, the key comparison
    // for that order is skipped.
    if (!o.file->verifyTag(o.tag, stored, problem)) {
      problems.push_back(o.name() + ": " + problem);
      continue;
    }
    // The expected pairs come from every record number, in the same way that buildOrder keys a
    // full build.
    for (uint32_t r = 1; r <= total; ++r) {
      if (!table_->go(r, err)) break;
      std::string key;
      if (table_->keyOf(o, key, err)) expected.emplace_back(std::move(key), r);
      if (err) break;
    }
    if (err) {
      problems.push_back(o.name() + ": " + err->description);
      // The error is cleared so the remaining orders are still checked.
      err = nullptr;
      continue;
    }
    std::string problem2 = compareEntries(o, std::move(stored), std::move(expected));
    if (!problem2.empty()) problems.push_back(o.name() + ": " + problem2);
  }
  return problems;
}

}  // namespace kob::dbf
