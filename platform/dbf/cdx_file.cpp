// CdxFile: the public face of a compound index file, key encodings, and the
// fuzzing entry point.
#include "platform/dbf/cdx_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/dbf/cdx_store.h"

namespace kob::dbf {

// ---- key encodings ----

std::string cdxNumberKey(double v) {
  // -0 == 0 holds, so the assignment turns -0 into +0 and both zeros get one key.
  if (v == 0) v = 0;  // -0 sorts as 0
  uint64_t bits = std::bit_cast<uint64_t>(v);
  // Negatives have every bit inverted, so a larger magnitude sorts lower; non-negatives get the
  // sign bit set, so they sort above all negatives. For example, 1.0 (0x3FF0...) becomes
  // 0xBFF0..., and -1.0 (0xBFF0...) becomes 0x400F....
  bits = (bits >> 63) ? ~bits : (bits | (uint64_t{1} << 63));
  std::string k(8, '\0');
  // The bytes are written most significant first, so memcmp order equals numeric order.
  for (int i = 0; i < 8; ++i) k[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
  return k;
}

double cdxKeyNumber(std::string_view key) {
  uint64_t bits = 0;
  for (size_t i = 0; i < 8 && i < key.size(); ++i) bits = (bits << 8) | static_cast<uint8_t>(key[i]);
  // A set top bit marks a non-negative value, whose bit is cleared; otherwise all bits are
  // inverted back.
  bits = (bits >> 63) ? (bits & ~(uint64_t{1} << 63)) : ~bits;
  return std::bit_cast<double>(bits);
}

std::string cdxDateKey(Date d) { return cdxNumberKey(static_cast<double>(d.julian())); }

// ---- CdxFile ----

CdxFile::CdxFile(std::unique_ptr<CdxStore> store) : store_(std::move(store)) {}
CdxFile::~CdxFile() = default;

std::unique_ptr<CdxFile> CdxFile::open(files::FileSystem& fs, std::string_view path, bool readOnly,
                                       Ref<ErrorObject>& err) {
  // open and create reach the same CdxStore::open; they differ in the read-only flag and the
  // fourth flag.
  auto store = CdxStore::open(fs, path, readOnly, false, err);
  if (!store) return nullptr;
  // make_unique is not used here because the constructor is private.
  return std::unique_ptr<CdxFile>(new CdxFile(std::move(store)));
}

std::unique_ptr<CdxFile> CdxFile::create(files::FileSystem& fs, std::string_view path,
                                         Ref<ErrorObject>& err) {
  auto store = CdxStore::open(fs, path, false, true, err);
  if (!store) return nullptr;
  return std::unique_ptr<CdxFile>(new CdxFile(std::move(store)));
}

const std::string& CdxFile::path() const { return store_->path(); }
int CdxFile::tagCount() const { return store_->tagCount(); }
const TagInfo& CdxFile::tag(int i) const { return store_->info(i); }
int CdxFile::findTag(std::string_view name) const { return store_->find(name); }
int CdxFile::addTag(const TagInfo& info) { return store_->addTag(info); }
bool CdxFile::removeTag(std::string_view name) { return store_->removeTag(name); }
bool CdxFile::isMemoryTag(int tag) const { return store_->isMemoryTag(tag); }

bool CdxFile::buildTag(int tag, const std::function<bool(std::string& key, uint32_t& recno)>& next,
                       bool reusePages) {
  return store_->build(tag, next, reusePages);
}

bool CdxFile::insertKey(int tag, std::string_view key, uint32_t recno) {
  return store_->insert(tag, key, recno);
}

bool CdxFile::deleteKey(int tag, std::string_view key, uint32_t recno) {
  return store_->erase(tag, key, recno);
}

uint64_t CdxFile::keyCount(int tag) { return store_->count(tag); }
bool CdxFile::lockForWrite(bool wait) { return store_->lock(wait); }
bool CdxFile::unlock() { return store_->unlock(); }
bool CdxFile::beginUpdate(std::string_view intent) { return store_->beginUpdate(intent); }
CdxRepair CdxFile::pendingRepair() const { return store_->repair(); }
const std::vector<std::string>& CdxFile::repairIntents() const { return store_->repairIntents(); }
bool CdxFile::addIntents(const std::vector<std::string>& intents) { return store_->addIntents(intents); }
bool CdxFile::queueIntent(std::string intent) { return store_->queueIntent(std::move(intent)); }
void CdxFile::abandonUpdate() { store_->abandonUpdate(); }
// endUpdate and markDamaged both write the state marker, with different values, passing the call's
// name as a label.
bool CdxFile::endUpdate() { return store_->setMarker(0, "endUpdate"); }
bool CdxFile::markDamaged() { return store_->setMarker(2, "markDamaged"); }
CdxHealth CdxFile::probe() { return store_->probe(); }
void CdxFile::refresh() { store_->refresh(); }
void CdxFile::setCacheLimit(size_t pages) { store_->setCacheLimit(pages); }
size_t CdxFile::cacheLimit() const { return store_->cacheLimit(); }
uint32_t CdxFile::changeCounter() const { return store_->counter(); }
const Ref<ErrorObject>& CdxFile::lastError() const { return store_->lastError(); }
void CdxFile::clearError() { store_->clearError(); }

// The cursor keeps a raw pointer to the store, so it must not outlive this object.
CdxFile::Cursor CdxFile::cursor(int tag) { return Cursor(store_.get(), tag); }

bool CdxFile::verifyTag(int tag, std::vector<std::pair<std::string, uint32_t>>& entries,
                        std::string& problem) {
  return store_->verify(tag, entries, problem);
}

// ---- fuzzing ----

bool cdxFuzzOpen(const uint8_t* data, size_t size) {
  files::FileSystem fs;
  std::error_code ec;
  // The input is written to an in-memory file, closed, and then read back through the normal open
  // path.
  files::File file = fs.open("mem:fuzz.cdx", files::kReadWrite | files::kCreate, ec);
  if (!file.isOpen()) return false;
  if (size > 0 && file.writeAt(0, data, size, ec) != size) return false;
  if (!file.close(ec)) return false;
  Ref<ErrorObject> err;
  auto cdx = CdxFile::open(fs, "mem:fuzz.cdx", false, err);
  if (!cdx) return false;
  // This bound stops the walks if sibling links in the input form a cycle.
  const uint64_t bound = size / 2 + 16;  // no tag can hold more entries than that
  bool ok = true;
  for (int t = 0; t < cdx->tagCount(); ++t) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    std::string problem;
    ok = cdx->verifyTag(t, entries, problem) && ok;
    auto c = cdx->cursor(t);
    uint64_t steps = 0;
    for (bool more = c.first(); more && steps < bound; more = c.next()) ++steps;
    // Both walks share steps, so the backward walk gets about one more bound's worth of steps.
    for (bool more = c.last(); more && steps < 2 * bound; more = c.prev()) ++steps;
    c.seek("A", true);
    c.gotoKeyNumber(cdx->keyCount(t) / 2 + 1);
    c.keyNumber();
    // The probe key is all 'M' at the tag's key length, inserted as record 7 and then deleted.
    std::string key(cdx->tag(t).keyLength, 'M');
    // A unique tag that has the key already refuses it: only a stored error is a finding.
    if (cdx->insertKey(t, key, 7) && !cdx->deleteKey(t, key, 7)) ok = false;
  }
  // Any error left stored on the file after the walks also counts as a finding.
  return ok && !cdx->lastError();
}

}  // namespace kob::dbf
