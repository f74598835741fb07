// FieldNameIndex: finds a field's number from its name in any case, without
// building a text per lookup. Field reads by name are on every hot path of
// the program (expressions, reports, registers), so the layout keeps one.
//
// The names it is built with are taken byte for byte (table layouts hold
// them upper case); a name asked for matches when its ASCII upper-case form
// equals one of them. Repeated names answer with the first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kob::dbf {

class FieldNameIndex {
 public:
  FieldNameIndex() = default;
  explicit FieldNameIndex(const std::vector<std::string>& names);

  // The 0-based number of the name, -1 when missing.
  int find(std::string_view name) const;

 private:
  // Names of up to 16 bytes are packed into two words; a longer name cannot
  // be packed and sends every lookup through the plain scan.
  struct Key {
    uint64_t lo = 0;
    uint64_t hi = 0;
    uint32_t size = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    int field = -1;  // -1: empty slot
  };
  static constexpr size_t kPackable = 16;

  static bool pack(std::string_view name, bool upper, Key& out);
  static size_t hash(const Key& k);
  int scan(std::string_view name) const;

  std::vector<std::string> names_;  // for the plain scan only
  std::vector<Slot> slots_;         // open addressing, a power of two long
  bool packed_ = true;
};

}  // namespace kob::dbf
