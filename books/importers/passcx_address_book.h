// The address-book export of the other package ("rubr.asc"), one line at a
// time: a customer or supplier with its master data, or a general account
// with its description. Pure: what the line says, nothing looked up.
#pragma once

#include <string>
#include <string_view>

#include "books/common/journal_kinds.h"
#include "vorlan/data/document.h"

namespace kob::importers::passcx {

struct AddressLine {
  std::string problem;  // Italian; empty when the line was read
  common::PartyKind kind = common::PartyKind::Account;
  // A customer or supplier: its six-digit code and the fields of its new
  // record in `ana` (all but the link account AGGANC, which is the caller's).
  std::string partyCode;
  data::FieldValues partyFields;
  // A general account: the package's account, its chart code (empty when it
  // cannot be converted) and its description.
  std::string packageAccount, chartCode, description;
};

AddressLine readAddressLine(std::string_view line);

}  // namespace kob::importers::passcx
