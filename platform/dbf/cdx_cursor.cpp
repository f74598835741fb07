// CdxFile::Cursor: positioning and stepping over one tag in key order; descending
// tags walk the ascending store backwards. A cursor remembers its (key, recno) and,
// when the tag changed under it, finds its place again from them.
#include <cstring>

#include "platform/dbf/cdx_file.h"
#include "platform/dbf/cdx_store.h"

namespace kob::dbf {

// A missing store or tag puts the cursor at eof without raising any fault.
template <class Step>
bool CdxFile::Cursor::guarded(const Step& f) {
  if (!store_ || !store_->index(tag_)) {
    eof_ = true;
    key_.clear();
    return false;
  }
  try {
    try {
      return f();
    } catch (const CdxFault& e) {
      // Pages read while another process was writing may not fit together: read the file
      // afresh and try once more before calling it damaged.
      if (e.genCode != eg::kCorruption) throw;
      store_->reload();
      if (!store_->index(tag_)) throw;
      // Zeroing generation_ makes where() find the place again by (key, recno) instead of trusting
      // a page and slot read from the old pages.
      generation_ = 0;
      return f();
    }
  } catch (const CdxFault& e) {
    // A non-corruption fault, or a second failure, is recorded on the store and leaves the cursor
    // at eof with no key.
    store_->fail(e, "cursor");
    eof_ = true;
    key_.clear();
    recno_ = 0;
    return false;
  }
}

bool CdxFile::Cursor::settle(const CdxPos& p) {
  if (!p.valid()) {
    eof_ = true;
    key_.clear();
    recno_ = 0;
    return false;
  }
  store_->index(tag_)->read(p, key_, recno_);
  page_ = p.page;
  slot_ = p.slot;
  // The page and slot are trusted only while this generation matches the store's.
  generation_ = store_->generation(tag_);
  eof_ = false;
  return true;
}

void CdxFile::Cursor::where(CdxPos& lowerBound, bool& exact) {
  if (generation_ == store_->generation(tag_)) {
    lowerBound = CdxPos{page_, slot_};
    exact = true;
    return;
  }
  CdxTagIndex* ix = store_->index(tag_);
  std::string k = key_;
  uint32_t r = recno_;
  // This is the first entry not below the remembered pair. If that entry was deleted, lowerBound
  // lands on its successor, with exact false.
  lowerBound = ix->findFirstNot([&](std::string_view e, uint32_t er) { return cdxCompare(e, er, k, r) < 0; });
  exact = false;
  if (lowerBound.valid()) {
    std::string found;
    uint32_t foundRec = 0;
    ix->read(lowerBound, found, foundRec);
    exact = found == k && foundRec == r;
  }
}

// A descending tag is stored ascending: its first key is the stored last.
bool CdxFile::Cursor::toEnd(bool front) {
  return guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    // The stored end is chosen by front XOR descending: first() on a descending tag reads the
    // stored last entry.
    const bool storedFirst = front != store_->descending(tag_);
    bool ok = settle(storedFirst ? ix->first() : ix->last());
    bof_ = !ok;
    return ok;
  });
}

bool CdxFile::Cursor::first() { return toEnd(true); }

bool CdxFile::Cursor::last() { return toEnd(false); }

bool CdxFile::Cursor::next() {
  if (eof_) return false;
  return guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    CdxPos lb;
    bool exact = false;
    where(lb, exact);
    CdxPos p;
    if (!store_->descending(tag_))
      p = exact ? ix->next(lb) : lb;
    else
      p = lb.valid() ? ix->prev(lb) : ix->last();
    bof_ = false;
    return settle(p);
  });
}

bool CdxFile::Cursor::prev() {
  // prev() from eof lands on the last key in cursor order.
  if (eof_) return last();
  return guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    CdxPos lb;
    bool exact = false;
    where(lb, exact);
    CdxPos p;
    if (!store_->descending(tag_))
      p = lb.valid() ? ix->prev(lb) : ix->last();
    else
      p = exact ? ix->next(lb) : lb;
    // Running off the front leaves the cursor on the first entry with bof set, and returns false.
    if (!p.valid()) {
      first();
      bof_ = true;
      return false;
    }
    bof_ = false;
    return settle(p);
  });
}

bool CdxFile::Cursor::seek(std::string_view key, bool soft, bool last) {
  return guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    // The key is cut to the tag's length; n bytes are compared, so a shorter key matches as a
    // prefix.
    std::string k(key.substr(0, store_->keyLength(tag_)));
    size_t n = k.size();
    auto before = [&](std::string_view e, uint32_t) { return std::memcmp(e.data(), k.data(), n) < 0; };
    auto notAfter = [&](std::string_view e, uint32_t) { return std::memcmp(e.data(), k.data(), n) <= 0; };
    auto matches = [&](const CdxPos& p) {
      if (!p.valid()) return false;
      std::string e;
      uint32_t r = 0;
      ix->read(p, e, r);
      return std::memcmp(e.data(), k.data(), n) == 0;
    };
    bool desc = store_->descending(tag_);
    CdxPos p;
    bool found = false;
    // Ascending-first and descending-last both want the first physical match. A soft miss on a
    // descending tag takes the entry stored just before, which is the next one in cursor order.
    if (desc == last) {  // the first match in physical order
      p = ix->findFirstNot(before);
      found = matches(p);
      if (!found && desc) p = p.valid() ? ix->prev(p) : ix->last();
    } else {  // the last match in physical order
      CdxPos q = ix->findFirstNot(notAfter);
      // The last physical match is the entry just before the first entry greater than the prefix.
      // A soft miss when ascending uses q, the next entry.
      p = q.valid() ? ix->prev(q) : ix->last();
      found = matches(p);
      if (!found && !desc) p = q;
    }
    if (!found && !soft) p = CdxPos{};
    bof_ = false;
    settle(p);
    return found;
  });
}

bool CdxFile::Cursor::gotoKeyNumber(uint64_t n) {
  return guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    uint64_t count = ix->count();
    bof_ = false;
    if (n == 0 || n > count) return settle(CdxPos{});
    // A descending tag numbers from the stored end. For example, with count 10 and n 3, stored
    // number 8.
    return settle(ix->atNumber(store_->descending(tag_) ? count - n + 1 : n));
  });
}

uint64_t CdxFile::Cursor::keyNumber() {
  if (eof_) return 0;
  uint64_t result = 0;
  guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    CdxPos lb;
    bool exact = false;
    where(lb, exact);
    uint64_t count = ix->count();
    // A lower bound at the end counts as count + 1.
    uint64_t n = lb.valid() ? ix->number(lb) : count + 1;
    // On a descending tag a vanished entry's successor in stored order lies before it in cursor
    // order, hence the +1. For example, with count 10 and exact stored number 4, the result is 7.
    result = store_->descending(tag_) ? count + 1 - n + (exact ? 0 : 1) : n;
    return true;
  });
  return result;
}

bool CdxFile::Cursor::gotoKey(std::string_view key, uint32_t recno) {
  return guarded([&] {
    CdxTagIndex* ix = store_->index(tag_);
    // The key is normalized the way the store keeps keys, so the comparison with key_ below is
    // meaningful.
    std::string k = store_->normalKey(tag_, key);
    CdxPos p = ix->findFirstNot([&](std::string_view e, uint32_t r) { return cdxCompare(e, r, k, recno) < 0; });
    bof_ = false;
    if (!settle(p)) return false;
    if (key_ == k && recno_ == recno) return true;
    // Only the exact pair counts as a hit; anything else leaves the cursor at eof.
    return settle(CdxPos{});
  });
}

}  // namespace kob::dbf
