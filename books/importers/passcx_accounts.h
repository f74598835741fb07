// The account codes of the other package's exports: its account text (a
// group digit, two master digits, up to five sub-account characters) made a
// six-digit code of the chart, and the kind of account a master names.
//
//   chartCode("00512")             -> "100512"
//   chartCode("0050123")           -> ""        (too long a sub-account)
//   accountKind("C10200012", "102", "104") -> PartyKind::Customer
#pragma once

#include <string>
#include <string_view>

#include "books/common/journal_kinds.h"

namespace kob::importers::passcx {

// The masters of customers and suppliers in the package's chart.
inline constexpr std::string_view kCustomersMaster = "102";
inline constexpr std::string_view kSuppliersMaster = "104";
// Where an account that cannot be converted is booked.
inline constexpr std::string_view kSuspenseCode = "000000";
inline constexpr std::string_view kSuspenseName = "CONTO SOSPESO";

// The chart code of `account` (its first character the group): "10" for
// group 0, else "0" and the group; the master (characters 2-3) and the
// sub-account (characters 4-8) each as two digits. Empty when the
// sub-account has more than two significant characters (leading zeros and
// blanks are not significant) or a part is not made of digits; a blank
// master or sub-account counts as "00".
std::string chartCode(std::string_view account);

// "C" when characters 2-4 of `text` are the customers' master, "F" when
// they are the suppliers', "G" otherwise.
common::PartyKind accountKind(std::string_view text, std::string_view customers, std::string_view suppliers);

}  // namespace kob::importers::passcx
