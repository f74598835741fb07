// The work areas of a Runtime and the field hook of expressions.
#include "platform/dbf/work_areas.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/dbf/cdx_node.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

// Works like the tag name of an index, but without the 10-character cut. For example,
// "dati/Clienti.dbf" gives "CLIENTI".
std::string baseAlias(std::string_view path) {
  size_t slash = path.find_last_of("/:");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.find('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  return upperName(base);
}

}  // namespace

WorkAreas::WorkAreas(Runtime& rt) : rt_(rt) {
  // The file system is made first so that it outlives the open tables.
  rt_.service<files::FileSystem>();
  // Expressions read and write fields through this object from now on.
  rt_.setFieldAccess(this);
}

WorkAreas::~WorkAreas() {
  // Closing can raise through the runtime, either returning false or unwinding, and neither may
  // escape a destructor.
  try {
    if (!closeAll()) {
      // raised through the handler already
    }
  } catch (const ErrorUnwind&) {
    // raised on the way out, with nobody left to catch it
  }
  // The hook is cleared only if it still points here.
  if (rt_.fieldAccess() == this) rt_.setFieldAccess(nullptr);
  areas_.clear();
}

files::FileSystem& WorkAreas::fileSystem() { return rt_.service<files::FileSystem>(); }

bool WorkAreas::fail(Ref<ErrorObject> err) {
  rt_.raise(std::move(err));
  return false;
}

std::string WorkAreas::resolvePath(std::string_view name) const {
  std::string p(name);
  for (auto& c : p)
    if (c == '\\') c = '/';
  // Any path with a slash, and any memory path, is used as written. A drive-style name such as
  // "c:x.dbf" has no slash, so it still gets the default folder.
  if (p.find('/') != std::string::npos || files::FileSystem::isMemoryPath(p)) return p;
  const std::string& folder = rt_.settings().defaultPath;
  if (folder.empty()) return p;
  char last = folder.back();
  // No separator is added after a folder ending in "/" or ":". For example, folder "dati" and
  // "x.dbf" give "dati/x.dbf", while folder "C:" gives "C:x.dbf".
  return folder + (last == '/' || last == ':' ? "" : "/") + p;
}

WorkArea* WorkAreas::use(std::string_view path, std::string_view alias, bool exclusive, bool readOnly, int n) {
  std::string file = resolvePath(path);
  std::string name = alias.empty() ? baseAlias(file) : upperName(alias);
  // A freeArea result of 0 means all kMaxAreas areas are taken, which fails the check below.
  if (n <= 0) n = freeArea();
  if (n <= 0 || n > kMaxAreas) {
    fail(tableError(eg::kLimit, sub::kNoTable, 0, file, "Nessuna area di lavoro libera", "DBUSEAREA"));
    return nullptr;
  }
  // Whatever is open in area n is closed first. Because the alias check comes after, the closed
  // table's alias can be reused.
  if (!close(n)) return nullptr;
  if (find(name)) {
    fail(tableError(eg::kArg, sub::kDupAlias, 0, file, "Alias gi\xE0 in uso: " + name, "DBUSEAREA"));
    return nullptr;
  }
  TableOptions opt;
  opt.exclusive = exclusive || rt_.settings().exclusive;
  opt.readOnly = readOnly;
  opt.network = network_;
  opt.autoOpenIndex = rt_.settings().autOpen;
  // The KiB settings are floored at 1 and converted to bytes. The index cache is counted in whole
  // index pages.
  opt.indexCachePages = static_cast<size_t>(std::max(1, rt_.settings().indexMemoryKiB)) * 1024 / kCdxPageSize;
  opt.recordCacheBytes = static_cast<size_t>(std::max(1, rt_.settings().recordMemoryKiB)) * 1024;
  Ref<ErrorObject> err;
  auto table = Table::open(fileSystem(), file, opt, err);
  if (!table) {
    // Only a sharing violation sets NETERR; a successful open clears it.
    if (err->osCode == oscode::kSharing) netErr_ = true;
    fail(err);
    return nullptr;
  }
  netErr_ = false;
  table->setRepairProgress(repairProgress_);
  // The area is stored and made current before bindOrders. If bindOrders throws, the area is
  // removed again, epoch_ advances, and the exception continues.
  auto wa = std::make_unique<WorkArea>(*this, n, name, std::move(table));
  WorkArea* raw = wa.get();
  areas_[n] = std::move(wa);
  setCurrent(n);
  try {
    raw->bindOrders();
  } catch (...) {
    areas_.erase(n);
    ++epoch_;
    throw;
  }
  int autOrder = rt_.settings().autOrder;
  // An AUTORDER outside 0 to orderCount falls back to natural order.
  raw->setOrder(autOrder >= 0 && autOrder <= raw->orderCount() ? autOrder : 0);
  raw->goTop();
  return raw;
}

bool WorkAreas::create(std::string_view path, std::vector<FieldDef> fields) {
  Ref<ErrorObject> err;
  if (!Table::create(fileSystem(), resolvePath(path), std::move(fields), rt_.settings().memoBlockSize, err))
    return fail(err);
  return true;
}

WorkArea* WorkAreas::area(int n) {
  auto it = areas_.find(n);
  return it == areas_.end() ? nullptr : it->second.get();
}

WorkArea* WorkAreas::find(std::string_view alias) {
  for (auto& [n, wa] : areas_)
    if (equalsIgnoringAsciiCase(wa->alias(), alias)) return wa.get();
  return nullptr;
}

int WorkAreas::select(int n) {
  if (n <= 0) n = freeArea();
  // An out-of-range n, or an n that is already current, leaves the selection unchanged. The
  // current number is returned either way.
  if (n > 0 && n <= kMaxAreas && n != current_) setCurrent(n);
  return current_;
}

int WorkAreas::freeArea() const {
  for (int n = 1; n <= kMaxAreas; ++n)
    if (!areas_.count(n)) return n;
  return 0;
}

bool WorkAreas::close(int n) {
  auto it = areas_.find(n);
  if (it == areas_.end()) return true;
  // The other areas drop their relations into n before it closes.
  for (auto& [k, wa] : areas_)
    if (k != n) wa->removeRelationsTo(n);
  // Pending writes go out while the area is still reachable by the key expressions.
  Ref<ErrorObject> err;
  bool ok = true;
  // If closing throws, the area is still removed and epoch_ advances before rethrowing.
  try {
    ok = it->second->table().close(err);
  } catch (...) {
    areas_.erase(it);
    ++epoch_;
    throw;
  }
  // The area is taken out of the map before it is destroyed. epoch_ advances on every change to
  // the set of areas, as it does on each change of the current area.
  std::unique_ptr<WorkArea> gone = std::move(it->second);
  areas_.erase(it);
  ++epoch_;
  gone.reset();
  // fail raises the error and returns false.
  return ok || fail(err);
}

bool WorkAreas::closeAll() {
  bool ok = true;
  while (!areas_.empty()) ok = close(areas_.begin()->first) && ok;
  ++epoch_;
  return ok;
}

// Names on disk are found ignoring case (see FileSystem), so are definitions.
void WorkAreas::defineIndex(std::string_view indexPath, std::vector<TagDefinition> tags) {
  indexDefinitions_[upperAscii(indexPath)] = std::move(tags);
}

const std::vector<TagDefinition>* WorkAreas::indexDefinition(std::string_view indexPath) const {
  auto it = indexDefinitions_.find(upperAscii(indexPath));
  return it == indexDefinitions_.end() ? nullptr : &it->second;
}

std::shared_ptr<const KeyRecipe> WorkAreas::keyRecipe(const DbfLayout& layout, std::string_view key,
                                                      std::string_view forCond) {
  constexpr size_t kRecipesKept = 1024;  // far more than the program's tags
  std::string texts;
  // The cache key joins the key text, the condition text, and each field's name, type, length and
  // decimals, with separators. For example, key "A", no condition and field NAME C 10.0 give
  // "A\0\0NAME\0C10.0\0".
  texts.reserve(key.size() + forCond.size() + 16 * layout.fields().size() + 2);
  texts.append(key).push_back('\0');
  texts.append(forCond).push_back('\0');
  for (const FieldDef& f : layout.fields()) {
    texts.append(f.name).push_back('\0');
    texts.push_back(f.type);
    texts.append(std::to_string(f.length)).push_back('.');
    texts.append(std::to_string(f.decimals)).push_back('\0');
  }
  if (auto it = recipes_.find(texts); it != recipes_.end()) return it->second;
  // At the limit the whole cache is dropped, not one entry. Recipes already handed out stay alive
  // through their shared pointers.
  if (recipes_.size() >= kRecipesKept) recipes_.clear();
  auto made = makeKeyRecipe(layout, key, forCond);
  recipes_.emplace(std::move(texts), made);
  return made;
}

std::vector<int> WorkAreas::openAreas() const {
  std::vector<int> v;
  for (auto& [n, wa] : areas_) v.push_back(n);
  return v;
}

bool WorkAreas::find(std::string_view alias, std::string_view field, FieldSlot& out) {
  // An empty alias means the current area.
  WorkArea* wa = alias.empty() ? current() : find(alias);
  if (!wa) return false;
  int pos = wa->fieldPos(field);
  // fieldPos counts from 1 and gives 0 for an unknown field; the slot stores the position counting
  // from 0.
  if (pos == 0) return false;
  out.area = wa;
  out.field = pos - 1;
  return true;
}

bool WorkAreas::hasAlias(std::string_view alias) const {
  for (auto& [n, wa] : areas_)
    if (equalsIgnoringAsciiCase(wa->alias(), alias)) return true;
  return false;
}

// slot.area is always a WorkArea here, because find stores one there.
Value WorkAreas::get(const FieldSlot& slot) { return static_cast<WorkArea*>(slot.area)->get(slot.field); }

void WorkAreas::put(const FieldSlot& slot, const Value& v) { static_cast<WorkArea*>(slot.area)->put(slot.field, v); }

bool WorkAreas::selectAlias(std::string_view alias) {
  WorkArea* wa = find(alias);
  if (!wa) return false;
  select(wa->number());
  return true;
}

}  // namespace kob::dbf
