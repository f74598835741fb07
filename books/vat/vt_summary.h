// VtSummary: the sales to final consumers of a year per region, for the
// annual VAT return. Counted are the sales VAT rows "J" of the year whose
// party (the first 7 characters of DESCR: kind + code) has no VAT number and
// a person kind other than "G", "A", "E", and whose VAT code (3 characters)
// holds a blank and is below 50; taxable = the row's credit, tax = its IVA.
// Each party goes to the region of its municipality (ana CODCOM -> com
// CODREG; none: the empty region), whose name is the region record of com
// (order 4 on the region code, PROVINCIA "IT" or "EE"). With `mov`, `ana`
// and `com` open; their orders and records are put back.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

struct RegionTotal {
  std::string region, name;
  Cents taxable, tax;
};

class VtSummary {
 public:
  // In order of region code.
  static std::vector<RegionTotal> run(Runtime& rt, int year);
  // Whether a VAT code counts: a blank in its 3 characters, below 50.
  static bool counted(const std::string& vatCode);
};

}  // namespace kob::vat
