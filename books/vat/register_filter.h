// RegisterFilter: whether a journal row's document type belongs to the VAT
// register chosen by number (blank: every register). The register of a
// type is its code record "C" + type, FILLER position 2, read once per
// type and filter.
#pragma once

#include <map>
#include <string>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class RegisterFilter {
 public:
  RegisterFilter(Runtime& rt, std::string wanted) : rt_(rt), wanted_(std::move(wanted)) {}
  bool chosen() const { return !(wanted_.empty() || wanted_ == " "); }
  // The row's document type (CAUS).
  bool accepts(dbf::WorkArea& mov);
  bool acceptsType(const std::string& type);

 private:
  Runtime& rt_;
  std::string wanted_;
  std::map<std::string, bool> known_;
};

}  // namespace kob::vat
