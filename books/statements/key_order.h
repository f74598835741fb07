// KeyOrder: the records of a table read in runs of their bytes, in record
// order, and put in the order of its controlling tag, for a reading that
// would otherwise walk the tag record by record. It serves where the sort
// of the key bytes meets exactly what the walk meets: a tag whose key is
// made of the table's own character fields (and DTOS() of dates) and whose
// FOR condition, if any, reads the record's bytes alone; no filter, scope
// or relation on the area. Deleted records are never in a tag (whatever
// SET DELETED says); equal keys keep record order, as the tag keeps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/table_order.h"
#include "platform/dbf/work_area.h"
#include "vorlan/data/table_visit.h"

namespace kob::statements {

class KeyOrder {
 public:
  // Whether the area's controlling order may be followed so.
  static bool follows(dbf::WorkArea& area);

  // Whether the controlling key begins with the field as it is (the records
  // of one value of it then lie together in the key, in key order).
  static bool leadsWith(dbf::WorkArea& area, int field);

  // Over an area that follows(): its controlling order.
  explicit KeyOrder(dbf::WorkArea& area);

  // Each record the tag holds, in record order, to `each(uint32_t recno,
  // std::string_view record)`, which returns whether the record is kept.
  // The area's record pointer moves to the last record. False when a run
  // could not be read (the error raised as by a move).
  template <class Each>
  bool visit(Each&& each) {
    return data::visitNumberedRecords(area_, [&](uint32_t recno, std::string_view record) {
      if (inTag(record) && each(recno, record)) keep(recno, record);
      return true;
    });
  }

  // The kept records' places (their turns in `each`, from 0) in key order;
  // see inOrder() for a visit that met them in that order already.
  std::vector<uint32_t> ordered() const;
  // Whether places in key order are the places themselves.
  static bool inOrder(const std::vector<uint32_t>& ordered) {
    for (uint32_t i = 0; i < ordered.size(); ++i)
      if (ordered[i] != i) return false;
    return true;
  }
  // The values made for the kept records, in record order, put in key order.
  template <class T>
  static std::vector<T> arranged(std::vector<T>&& made, const std::vector<uint32_t>& ordered) {
    if (inOrder(ordered)) return std::move(made);
    std::vector<T> out;
    out.reserve(ordered.size());
    for (const uint32_t i : ordered) out.push_back(std::move(made[i]));
    return out;
  }
  // The record number of a kept record by its place.
  uint32_t recno(uint32_t place) const { return recnos_[place]; }
  // The kept records being those a soft seek of `key` lands on and a walk
  // then meets, the area put where that walk leaves it: after the last of
  // them in key order or, none kept, where the seek lands.
  void standAfter(const std::vector<uint32_t>& ordered, const Value& key);

 private:
  bool inTag(std::string_view record);
  void keep(uint32_t recno, std::string_view record);

  dbf::WorkArea& area_;
  const dbf::TableOrder& order_;
  size_t keyLength_;
  // Character fields alone: the keys are kept as the fields' bytes and
  // compared through the collation at their first difference (the order of
  // the key bytes, which are those bytes mapped one by one).
  bool raw_;
  bool everyLive_;  // the tag holds every record that is not deleted
  uint8_t weights_[256];  // the collation's, by byte
  std::vector<std::pair<size_t, size_t>> spans_;  // the raw key's bytes in the record: offset, length
  size_t padding_ = 0;                            // blanks after them, up to the key's length
  std::string image_, key_, keys_;  // the record as the key reads it; the kept keys side by side
  std::vector<uint32_t> recnos_;
};

}  // namespace kob::statements
