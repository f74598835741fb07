// SWAPBLFT: a row taken from a delivery note, deposit note or order into a
// new document takes that document's identity: its date, type, number and
// class; a row that is not a description also the new document's warehouse
// number and row letter, and as description the party it is moved for
// (kind + code, as its CLIFOR holds it); in a target type that negates, its
// quantity changes sign. The deferred invoicing and the transformation of
// orders both move their rows through it.
//
//   SWAPBLFT(class, warehouse number, row letter, negate)  the same on the
//       current row of the open `fat`, the new document being the privates
//       MDATAFT, MTDOC and MNDOC; false, told, when the row cannot be written.
#pragma once

#include <string>

#include "books/warehouse/mag_record.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

struct TargetIdentity {
  Date date;
  std::string type, number;  // 2 and 6 characters
  char cls = ' ';
  std::string store;   // warehouse number
  std::string letter;  // of goods rows
  bool negate = false;
};

// The identity of the documents of `target` numbered `number` and dated
// `date`.
TargetIdentity targetIdentity(const DocType& target, const std::string& number, Date date, bool negate);

void swapBlFt(MagRecord& row, const TargetIdentity& target);

void registerSwapBlFt(Runtime& rt);

}  // namespace kob::warehouse
