// The document types of a chosen VAT register.
#include "books/vat/register_filter.h"

#include "books/common/code_record.h"
#include "books/common/journal_row.h"

namespace kob::vat {

using common::MovField;

bool RegisterFilter::accepts(dbf::WorkArea& mov) {
  if (!chosen()) return true;
  return acceptsType(mov.text(MovField::kType));
}

bool RegisterFilter::acceptsType(const std::string& type) {
  if (!chosen()) return true;
  auto it = known_.find(type);
  if (it == known_.end())
    it = known_.emplace(type, common::codeRecordChar(rt_, "C" + type, "FILLER", 2) == wanted_[0] && wanted_.size() == 1).first;
  return it->second;
}

}  // namespace kob::vat
