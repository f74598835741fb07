// The records of a table in the order of its controlling tag, read from
// their bytes.
#include "books/statements/key_order.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/table.h"

namespace kob::statements {

bool KeyOrder::follows(dbf::WorkArea& area) {
  const dbf::TableOrder* o = area.controlling();
  if (o == nullptr || !o->bound() || o->partial || !o->recipe || o->recipe->parts.empty()) return false;
  if (!o->definition.forCond.empty() && !o->recipe->conditionKnown) return false;
  const dbf::TagInfo& info = o->info();
  return !o->definition.unique && !o->definition.descending && !info.unique && !info.descending &&
         info.keyType == 'C' && info.keyLength > 0 && !area.filterBlock() && area.relations().empty() &&
         area.scopeTop().isNil() && area.scopeBottom().isNil();
}

KeyOrder::KeyOrder(dbf::WorkArea& area)
    : area_(area), order_(*area.controlling()), keyLength_(order_.info().keyLength) {}

bool KeyOrder::inTag(std::string_view record) {
  if (record.empty() || record[0] == '*') return false;
  image_.assign(record);
  return !order_.condition || order_.recipe->holds(area_.table().layout(), image_);
}

void KeyOrder::keep(uint32_t recno) {
  order_.recipe->key(area_.table().layout(), image_, static_cast<uint16_t>(keyLength_), key_);
  keys_.append(key_);
  recnos_.push_back(recno);
}

std::vector<uint32_t> KeyOrder::ordered() const {
  std::vector<uint32_t> at(recnos_.size());
  for (uint32_t i = 0; i < at.size(); ++i) at[i] = i;
  auto before = [&](uint32_t a, uint32_t b) {
    return std::memcmp(keys_.data() + size_t{a} * keyLength_, keys_.data() + size_t{b} * keyLength_, keyLength_) < 0;
  };
  if (!std::is_sorted(at.begin(), at.end(), before)) std::stable_sort(at.begin(), at.end(), before);
  return at;
}

}  // namespace kob::statements
