// FieldNameIndex: a small open-addressing table of packed upper-case names.
#include "platform/dbf/field_name_index.h"

#include "platform/core/text.h"

namespace kob::dbf {
// Every name is checked before any slot exists; a single name too long to pack turns the whole
// index into a copy of the names for the plain scan.
FieldNameIndex::FieldNameIndex(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    Key k;
    if (!pack(n, false, k)) {
      packed_ = false;
      names_ = names;
      return;
    }
  }
  // Smallest power of two, at least 8, that is at least twice the name count: e.g. 5 names give 16
  // slots. At most half full, so a probe always reaches an empty slot.
  size_t size = 8;
  while (size < names.size() * 2) size *= 2;
  slots_.resize(size);
  for (size_t i = 0; i < names.size(); ++i) {
    Key k;
    (void)pack(names[i], false, k);
    for (size_t at = hash(k) & (size - 1);; at = (at + 1) & (size - 1)) {
      if (slots_[at].field < 0) {
        slots_[at] = Slot{k, static_cast<int>(i)};
        break;
      }
      if (slots_[at].key == k) break;  // a repeated name keeps the first
    }
  }
}

int FieldNameIndex::find(std::string_view name) const {
  if (!packed_) return scan(name);
  // A default-built index has no slots and stays packed, so every lookup misses.
  if (slots_.empty()) return -1;
  Key k;
  // Only the asked name is upper-cased; the held names were packed byte for byte.
  if (!pack(name, true, k)) return -1;  // longer than any name held
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash(k) & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.field < 0) return -1;
    if (s.key == k) return s.field;
  }
}

bool FieldNameIndex::pack(std::string_view name, bool upper, Key& out) {
  if (name.size() > kPackable) return false;
  // Built in registers: bytes stored one by one and read back as words
  // would stall the load.
  uint64_t words[2] = {0, 0};
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = upper ? upperAsciiChar(name[i]) : name[i];
    // Byte i lands in word i/8 at bit 8*(i%8): byte 9 fills bits 8 to 15 of the second word.
    words[i / 8] |= static_cast<uint64_t>(static_cast<uint8_t>(c)) << (8 * (i % 8));
  }
  out.lo = words[0];
  out.hi = words[1];
  out.size = static_cast<uint32_t>(name.size());
  return true;
}

size_t FieldNameIndex::hash(const Key& k) {
  uint64_t h = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ull) ^ k.size;
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
  return static_cast<size_t>(h ^ (h >> 33));
}

int FieldNameIndex::scan(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    const std::string& n = names_[i];
    // Lengths must match before the asked name's upper-case bytes are compared.
    if (n.size() != name.size()) continue;
    size_t j = 0;
    while (j < n.size() && n[j] == upperAsciiChar(name[j])) ++j;
    if (j == n.size()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace kob::dbf
