// Opening, creating and rebuilding the tags of a dictionary table.
#include "vorlan/data/table_indexes.h"

#include <optional>

#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/user_prompts.h"

namespace kob::data {
namespace {

// The order count is compared with the definition at most three times after the first open before
// giving up.
constexpr int kMaxBuilds = 3;  // attempts to reach the definition's tag count

// Tags are created with 1-based ordinals in definition order, and the first failure stops the
// rest.
bool createAll(Runtime& rt, const TableDefinition& def) {
  for (size_t i = 0; i < def.indexes.size(); ++i)
    if (!createIndexEntry(rt, def.indexes[i], static_cast<int>(i) + 1)) return false;
  return true;
}

// Only an open failure of the index file with "not found", or no OS code at all, counts as a
// missing index. Any other failure is passed on.
bool indexMissing(const ErrorObject& e) {
  return e.subsystem == dbf::kSubsystem && e.subCode == dbf::sub::kIndexOpen && e.genCode == eg::kOpen &&
         (e.osCode == dbf::oscode::kNotFound || e.osCode == 0);
}

// Opens the structural index file. False with `err` set when that failed.
bool openStructural(Runtime& rt, dbf::WorkArea& wa, Ref<ErrorObject>& err) {
  if (wa.table().structuralIndex()) return true;
  // The handler keeps the first error and answers false, so a failed open returns here instead of
  // raising.
  Runtime::HandlerScope scope(rt, [&err](Runtime&, ErrorObject& e) -> std::optional<Value> {
    if (!err) err = Ref<ErrorObject>(&e);
    return Value::logical(false);
  });
  // The open counts as failed when the call fails or when any error was caught during it.
  return wa.addIndexFile(dbf::Table::indexPath(wa.table().path())) && !err;
}

dbf::TagDefinition tagDefinition(const IndexEntry& entry, std::string_view alias, int ordinal) {
  dbf::TagDefinition t;
  // An entry without a tag takes the alias plus its ordinal: alias "clienti", ordinal 2 gives
  // "CLIENTI2".
  t.name = entry.tag.empty() ? upperName(alias) + std::to_string(ordinal) : upperName(entry.tag);
  t.key = entry.key;
  // Deleted records are always left out. The entry's condition is wrapped in parentheses so its
  // own .or. cannot escape the "!deleted()" test.
  t.forCond = entry.condition.empty() ? "!deleted()" : "!deleted() .and. (" + entry.condition + ")";
  t.unique = entry.unique();
  return t;
}

}  // namespace

std::vector<dbf::TagDefinition> tagDefinitions(const TableDefinition& def, std::string_view alias) {
  std::vector<dbf::TagDefinition> tags;
  for (size_t i = 0; i < def.indexes.size(); ++i)
    tags.push_back(tagDefinition(def.indexes[i], alias, static_cast<int>(i) + 1));
  return tags;
}

bool createIndexEntry(Runtime& rt, const IndexEntry& entry, int ordinal) {
  dbf::WorkArea* wa = rt.service<dbf::WorkAreas>().current();
  if (!wa) return false;
  dbf::TagDefinition t = tagDefinition(entry, wa->alias(), ordinal);
  dbf::IndexRequest desc;
  desc.tag = t.name;
  desc.key = t.key;
  desc.forCond = t.forCond;
  desc.unique = t.unique;
  // The window lives until createIndex returns, and the progress callback refers to it by
  // reference.
  ProgressWindow progress(rt, "\xA7Rigenerazione indice\xA7" + desc.tag + "\xA7in corso...\xA7\xA7    % completata\xA7");
  desc.progress = [&progress](uint32_t done, uint32_t total) { progress.update(done, total); };
  return wa->createIndex(desc);
}

bool openIndexes(Runtime& rt, const TableDefinition& def, bool rebuild) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.current();
  if (!wa) return false;
  const int count = static_cast<int>(def.indexes.size());
  if (rebuild) {
    // The result is computed before closing, and the area is closed whether or not the rebuild
    // worked; either failure gives false.
    bool ok = wa->destroyOrders() && createAll(rt, def);
    return areas.close(wa->number()) && ok;
  }
  // Indexes a writer left half updated, found damaged, or that differ from
  // the definition are made again from the definition.
  if (wa->table().indexState() != dbf::IndexState::Sound && (!wa->destroyOrders() || !createAll(rt, def)))
    return false;
  Ref<ErrorObject> err;
  // A structural index that is missing is created from the definition. Any other error is raised
  // again and the call fails.
  if (!openStructural(rt, *wa, err)) {
    if (!err || !indexMissing(*err)) {
      if (err) rt.raise(err);
      return false;
    }
    if (!createAll(rt, def)) return false;
  }
  // When the open index holds a different number of tags than the definition, all tags are dropped
  // and made again.
  for (int i = 0; i < kMaxBuilds && wa->orderCount() != count; ++i)
    if (!wa->destroyOrders() || !createAll(rt, def)) return false;
  if (wa->orderCount() != count) return false;
  // The first tag becomes the controlling order, or natural order when the definition has no
  // index.
  wa->setOrder(count > 0 ? 1 : 0);
  return true;
}

}  // namespace kob::data
