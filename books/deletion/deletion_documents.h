// The documents of the journal a deletion reads: a document by its date,
// type and number, its rows, the documents that refer to it (payments,
// settlements), the items a document settles besides those being deleted,
// and the VR a reverse-charge purchase names in its head description.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::deletion {

// The mark that ties a generated document to its origin in a description.
inline constexpr char kLinkMark = '\xA0';

struct Doc {
  Date date;
  std::string type, number;  // padded to 2 and 6
  std::string key() const { return date.dtos() + type + number; }
  std::string reference() const { return type + number + date.dtos(); }
  std::string name() const { return type + " " + number + " del " + date.format("dd/mm/yyyy"); }
  bool operator<(const Doc& o) const { return key() < o.key(); }
};

// The records of a document, in date order.
std::vector<uint32_t> rowsOf(dbf::WorkArea& mov, const Doc& d);
// The documents with a row that refers to `d`.
std::vector<Doc> referring(dbf::WorkArea& mov, const Doc& d);
// The items a document's rows refer to ("V  000002 del 02/07/2026"), other
// than those whose reference is in `removed`.
std::vector<std::string> otherItems(dbf::WorkArea& mov, const Doc& d, const std::set<std::string>& removed);
// The VR number a purchase's head description names after "VR" and the
// mark; "" when none.
std::string linkedVr(const std::string& descr);

}  // namespace kob::deletion
