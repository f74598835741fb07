// Repair of an index update that another process (or a failed write of ours)
// cut short: the intent written to the journal before the change, the keys of
// its record set from the record as it is on disk, and the rebuild of every
// tag of the file when the journal cannot tell.
#include <algorithm>

#include "platform/dbf/buffer_swap.h"
#include "platform/dbf/cdx_sorter.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/table_intent.h"

namespace kob::dbf {
namespace {

Ref<ErrorObject> cannotRepair(const CdxFile& f, const std::string& why) {
  return tableError(eg::kCorruption, sub::kIndexStale, 0, f.path(),
                    "Indice non allineato con l'archivio: un aggiornamento si \xE8 interrotto e non si pu\xF2 "
                    "riparare (" + why + ")");
}

Ref<ErrorObject> takeFileError(CdxFile& f, const char* what) {
  Ref<ErrorObject> e = f.lastError() ? f.lastError()
                                     : tableError(eg::kWrite, sub::kWrite, 0, f.path(), what);
  f.clearError();
  return e;
}

}  // namespace

std::string Table::intentFor(const CdxFile& f, const std::vector<KeyChange>& changes) const {
  RecordIntent intent;
  intent.recno = recno_;
  for (const KeyChange& c : changes)
    if (c.order->file.get() == &f) intent.keys.push_back({c.order->name(), c.remove, c.oldKey, c.add, c.newKey});
  return encodeIntent(intent);
}

TableOrder* Table::orderOf(const CdxFile& f, int tag) {
  for (TableOrder& o : orders_)
    if (o.file.get() == &f && o.tag == tag && o.bound()) return &o;
  return nullptr;
}

// The stopped writer may not have stamped the header: its records are read
// from the file, and the header is stamped for the other readers.
bool Table::repairIndex(CdxFile& f, Ref<ErrorObject>& err) {
  if (cache_) cache_->clear();
  bool ok = f.pendingRepair() == CdxRepair::Record ? repairRecord(f, err) : rebuildIndexFile(f, err);
  if (!ok && !err) err = cannotRepair(f, "errore sconosciuto");
  if (ok && shared() && !opt_.readOnly) {
    stampDue_ = true;
    ok = writeStamp(err);
  }
  return ok;
}

// The keys of each record the intents name, in each tag they name, are made
// those of the record on disk: the keys the cut update was taking away or
// putting in go, the record's own key is there. Nothing else of the file is
// touched. The repair journals the same intents, so that a stop during it
// leaves the same repair to the next holder of the lock.
bool Table::repairRecord(CdxFile& f, Ref<ErrorObject>& err) {
  struct Fix {
    RecordIntent intent;
    std::vector<TableOrder*> orders;
    std::vector<std::string> keys;
    std::vector<char> has;
  };
  const std::vector<std::string>& intents = f.repairIntents();
  if (intents.empty()) return rebuildIndexFile(f, err);
  std::vector<Fix> fixes(intents.size());
  recCount();
  std::string record;
  for (size_t n = 0; n < intents.size(); ++n) {
    Fix& x = fixes[n];
    if (!decodeIntent(intents[n], x.intent)) return rebuildIndexFile(f, err);
    for (const KeyIntent& k : x.intent.keys) {
      TableOrder* o = orderOf(f, f.findTag(k.tag));
      if (!o) {
        err = cannotRepair(f, "il tag " + k.tag + " non ha una definizione del programma");
        return false;
      }
      x.orders.push_back(o);
    }
    record = layout_.blankRecord();
    record[0] = '*';  // a record past the end has no keys
    if (x.intent.recno <= count_ && !readRecord(x.intent.recno, record, err)) return false;
    x.keys.resize(x.orders.size());
    x.has.assign(x.orders.size(), 0);
    BufferSwap swap(buf_, record);
    for (size_t i = 0; i < x.orders.size() && !err; ++i) x.has[i] = keyOf(*x.orders[i], x.keys[i], err);
    if (err) return false;
  }
  bool ok = f.beginUpdate(intents.front()) &&
            (intents.size() == 1 || f.addIntents(std::vector<std::string>(intents.begin() + 1, intents.end())));
  if (!ok) {
    err = takeFileError(f, "Riparazione dell'indice non riuscita");
    f.abandonUpdate();
    return false;
  }
  for (const Fix& x : fixes) {
    const uint32_t recno = x.intent.recno;
    for (size_t i = 0; i < x.orders.size() && ok; ++i) {
      const KeyIntent& k = x.intent.keys[i];
      const int tag = x.orders[i]->tag;
      if (k.remove && (!x.has[i] || k.oldKey != x.keys[i])) ok = f.deleteKey(tag, k.oldKey, recno) || !f.lastError();
      if (ok && k.add && (!x.has[i] || k.newKey != x.keys[i])) ok = f.deleteKey(tag, k.newKey, recno) || !f.lastError();
      if (ok && x.has[i]) ok = f.insertKey(tag, x.keys[i], recno) || !f.lastError();
    }
  }
  if (!ok || !f.endUpdate()) {
    err = takeFileError(f, "Riparazione dell'indice non riuscita");
    f.abandonUpdate();
    return false;
  }
  return true;
}

// The last resort: every tag of the file built again from the records, under
// the write lock the caller holds, with its progress told.
bool Table::rebuildIndexFile(CdxFile& f, Ref<ErrorObject>& err) {
  std::vector<TableOrder*> orders;
  std::vector<CdxKeySorter> sorters;
  for (int t = 0; t < f.tagCount(); ++t) {
    if (f.isMemoryTag(t)) continue;
    TableOrder* o = orderOf(f, t);
    if (!o) {
      err = cannotRepair(f, "il tag " + f.tag(t).name + " non ha una definizione del programma");
      return false;
    }
    orders.push_back(o);
    sorters.emplace_back(o->info().keyLength, o->info().keyType == 'C' ? 0x20 : 0x00);
  }
  recCount();
  const uint32_t total = count_;
  const uint32_t step = std::max<uint32_t>(1, total / 100);
  std::string record, key;
  for (uint32_t r = 1; r <= total; ++r) {
    if (!readRecord(r, record, err)) return false;
    {
      BufferSwap swap(buf_, record);
      for (size_t i = 0; i < orders.size() && !err; ++i)
        if (keyOf(*orders[i], key, err)) sorters[i].add(key, r);
    }
    if (err) return false;
    if (repairProgress_ && (r % step == 0 || r == total)) repairProgress_(r, total);
  }
  if (!f.beginUpdate()) {
    err = takeFileError(f, "Ricostruzione dell'indice non riuscita");
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < orders.size() && ok; ++i) {
    sorters[i].sort();
    ok = f.buildTag(orders[i]->tag, sorters[i].feed());
  }
  if (!ok || !f.endUpdate()) {
    err = takeFileError(f, "Ricostruzione dell'indice non riuscita");
    f.abandonUpdate();
    return false;
  }
  return true;
}

// At open, an update left cut short is finished when the journal allows it
// without the program's key expressions; the keys of one record, or a
// rebuild, wait for the orders' expressions (repairLeftAtOpen).
bool Table::recoverAtOpen() {
  CdxFile& f = *structural_;
  if (!f.lockForWrite(true)) {
    f.clearError();
    return false;
  }
  openRepair_ = f.pendingRepair() != CdxRepair::None;
  if (!f.unlock()) f.clearError();  // the next lock finds the mark again
  return true;
}

void Table::repairLeftAtOpen() {
  if (!openRepair_ || !structural_) return;
  openRepair_ = false;
  CdxFile& f = *structural_;
  Ref<ErrorObject> err;
  bool ok = f.lockForWrite(true);
  if (ok && f.pendingRepair() != CdxRepair::None) {
    ok = repairIndex(f, err);
    if (repairProgress_) repairProgress_(0, 0);
  }
  if (!ok && !err) err = f.lastError();
  f.clearError();
  if (!f.unlock() && ok) err = f.lastError(), ok = false;
  f.clearError();
  if (ok) return;
  std::erase_if(orders_, [](const TableOrder& o) { return o.structural; });
  setIndexState(IndexState::Interrupted, err);
}

}  // namespace kob::dbf
