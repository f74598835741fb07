// The document types of a chosen VAT register.
#include "books/vat/register_filter.h"

#include "books/common/code_record.h"

namespace kob::vat {

bool RegisterFilter::accepts(dbf::WorkArea& mov) {
  if (!chosen()) return true;
  return acceptsType(mov.text("CAUS"));
}

bool RegisterFilter::acceptsType(const std::string& type) {
  if (!chosen()) return true;
  auto it = known_.find(type);
  if (it == known_.end())
    it = known_.emplace(type, common::codeRecordChar(rt_, "C" + type, "FILLER", 2) == wanted_[0] && wanted_.size() == 1).first;
  return it->second;
}

}  // namespace kob::vat
