// The records of a table in the order of its controlling tag, read from
// their bytes.
#include "books/statements/key_order.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/dbf/table.h"

namespace kob::statements {

bool KeyOrder::follows(dbf::WorkArea& area) {
  const dbf::TableOrder* o = area.controlling();
  // A missing, unbound or partial order, or one without a key recipe or with an empty recipe,
  // cannot be followed.
  if (o == nullptr || !o->bound() || o->partial || !o->recipe || o->recipe->parts.empty()) return false;
  // A FOR condition the recipe could not read cannot be tested on the record bytes, so the tag's
  // content would be unknown.
  if (!o->definition.forCond.empty() && !o->recipe->conditionKnown) return false;
  const dbf::TagInfo& info = o->info();
  // Unique and descending tags, non-character keys, and any filter, relation or scope would make
  // the byte sort differ from what a walk meets, so each of them refuses.
  return !o->definition.unique && !o->definition.descending && !info.unique && !info.descending &&
         info.keyType == 'C' && info.keyLength > 0 && !area.filterBlock() && area.relations().empty() &&
         area.scopeTop().isNil() && area.scopeBottom().isNil();
}

bool KeyOrder::leadsWith(dbf::WorkArea& area, int field) {
  const dbf::TableOrder* o = area.controlling();
  if (o == nullptr || !o->recipe || o->recipe->parts.empty()) return false;
  const dbf::KeyRecipe::Part& first = o->recipe->parts.front();
  // A first part built with DTOS() does not count as the field as it is.
  return first.field == field && !first.dtos;
}

namespace {

// Whether a FOR condition is "not deleted" alone, which a record outside the
// deleted ones always meets.
bool notDeletedAlone(const dbf::KeyRecipe& r) {
  using Kind = dbf::KeyRecipe::Test::Kind;
  return r.conditionKnown && r.condition.kind == Kind::Not && r.condition.terms.size() == 1 &&
         r.condition.terms.front().kind == Kind::Deleted;
}

}  // namespace

// raw_ holds when no part uses DTOS(), so the key is the fields' own bytes; everyLive_ holds when
// the order has no condition or its condition is "not deleted" alone, so inTag() needs no test.
KeyOrder::KeyOrder(dbf::WorkArea& area)
    : area_(area),
      order_(*area.controlling()),
      keyLength_(order_.info().keyLength),
      raw_(std::none_of(order_.recipe->parts.begin(), order_.recipe->parts.end(),
                        [](const dbf::KeyRecipe::Part& p) { return p.dtos; })),
      everyLive_(!order_.condition || notDeletedAlone(*order_.recipe)) {
  // The collation weight of each of the 256 byte values is taken once, so each comparison in
  // ordered() is a table lookup.
  for (int b = 0; b < 256; ++b) weights_[b] = collation::weight(static_cast<unsigned char>(b));
  // With a DTOS() part the recipe builds each key in keep(), so no spans are needed.
  if (!raw_) return;
  // The key's bytes as spans of the record, cut at the key's length; fields
  // that follow each other in the record make one span.
  size_t length = 0;
  for (const dbf::KeyRecipe::Part& p : order_.recipe->parts) {
    if (length == keyLength_) break;
    const dbf::FieldDef& d = area.table().layout().fields()[static_cast<size_t>(p.field)];
    // Each field adds its length, cut so the total never passes the key length; for example, a key
    // of 10 over fields of 6 and 8 takes 6 bytes and then 4.
    const size_t n = std::min(static_cast<size_t>(d.length), keyLength_ - length);
    // A field that starts where the last span ends lengthens that span; for example, a span (0,6)
    // and a field at offset 6 taking 4 bytes give (0,10).
    if (!spans_.empty() && spans_.back().first + spans_.back().second == d.offset)
      spans_.back().second += n;
    else
      spans_.emplace_back(d.offset, n);
    length += n;
  }
  // Fields shorter in total than the key leave blanks, which keep() appends.
  padding_ = keyLength_ - length;
  // keys_ holds every kept key side by side at a fixed width, so room for one key per table record
  // is reserved up front.
  keys_.reserve(size_t{area.table().recCount()} * keyLength_);
}

bool KeyOrder::inTag(std::string_view record) {
  // An empty record, or one marked deleted by '*' in its first byte, is never in the tag.
  if (record.empty() || record[0] == '*') return false;
  if (everyLive_) return true;
  // The record is copied so that the recipe's condition can read it.
  image_.assign(record);
  return order_.recipe->holds(area_.table().layout(), image_);
}

void KeyOrder::keep(uint32_t recno, std::string_view record) {
  if (raw_) {
    // Each span is copied from its offset and then the padding is added, so every kept key is
    // exactly keyLength_ bytes.
    for (const auto& [offset, length] : spans_) keys_.append(record.data() + offset, length);
    keys_.append(padding_, ' ');
  } else {
    image_.assign(record);
    order_.recipe->key(area_.table().layout(), image_, static_cast<uint16_t>(keyLength_), key_);
    keys_.append(key_);
  }
  recnos_.push_back(recno);
}

std::vector<uint32_t> KeyOrder::ordered() const {
  std::vector<uint32_t> at(recnos_.size());
  // Places start in record order, with 0 for the first record kept.
  for (uint32_t i = 0; i < at.size(); ++i) at[i] = i;
  auto before = [&](uint32_t a, uint32_t b) {
    const char* x = keys_.data() + size_t{a} * keyLength_;
    // Keys are compared only at their first differing byte; equal keys return false, so neither
    // place comes before the other.
    const auto [p, q] = std::mismatch(x, x + keyLength_, keys_.data() + size_t{b} * keyLength_);
    if (p == x + keyLength_) return false;
    const uint8_t wp = static_cast<uint8_t>(*p), wq = static_cast<uint8_t>(*q);
    // Raw keys compare by collation weight; keys the recipe built are already key bytes and
    // compare as unsigned bytes.
    return raw_ ? weights_[wp] < weights_[wq] : wp < wq;
  };
  // The sort is skipped when the visit already met the records in key order; stable_sort keeps
  // equal keys in record order, as the tag does.
  if (!std::is_sorted(at.begin(), at.end(), before)) std::stable_sort(at.begin(), at.end(), before);
  return at;
}

void KeyOrder::standAfter(const std::vector<uint32_t>& ordered, const Value& key) {
  // With no record kept, the area goes where a soft seek of the key lands.
  if (ordered.empty()) {
    area_.seek(key, true, false);
    return;
  }
  // Otherwise the area goes to the last kept record in key order and one step past it; if that
  // record cannot be reached, no skip is made.
  if (area_.goTo(recnos_[ordered.back()])) area_.skip(1);
}

}  // namespace kob::statements
