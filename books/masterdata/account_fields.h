// The account fields that journal rows, invoices, ledgers and the other
// forms share: an account kind letter and a code, and on some rows a
// sub-account whose meaning the account's flag gives.
//
// Kinds and their tables (WHOARCPN): "G" `pdc`; "M" `art`; "C", "F", "D",
// "A", "V" `ana`; "T" `tabe` (analytic codes, kind "L"); others none.
//
//   TCTCONTO(kind, required)  check of a code (at once when leaving with
//       F3): empty is valid when not required or for a description row
//       ("D"); C and F: padded to 6 digits (a text is sought among the
//       names) and existing for that kind; G: an account of the chart (6
//       characters); M: an existing article; others: empty. While F4 is
//       pressed a new code is accepted.
//   TVCONTO(kind, column, length, row)  the account's name beside the field
//   TLKPCONTO(kind)  F2 of an account field (Ctrl+F2: names containing the
//       typed text). False.
//   TGSTARCCONTO(kind, owner)  F4: the account's record in its form,
//       inserted when new (0: the next free code); whether it exists after
//   GETSCONTO(kind, code)  the sub-account flag of a party or an account
//   TVSCONTO(kind, code, column, length)  the sub-account's name (column
//       -1: right after the field); the length also in the variable LUNGO
//   TLKPSC([kind])  F2 of a sub-account by the account's flag. False.
//   OKSCONTO()  check of a sub-account: kind two fields to the left, the
//       account one to the left; flags G, C, F (and M with the warehouse)
//       an existing account of that kind, T an analytic code of 3 digits,
//       others any value
//   CALLEDFROM(text)  whether a function on the call chain is named in text
#pragma once

#include <string>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

std::string whoArcPn(const std::string& kind);
bool tctConto(Runtime& rt, const std::string& kind, bool required);
// The display name of an account of a kind; "" when missing.
std::string accountName(Runtime& rt, const std::string& kind, const std::string& code);
bool tvConto(Runtime& rt, const std::string& kind, const Value& column, int length, const Value& row);
bool tlkpConto(Runtime& rt, const std::string& kind);
bool tgstArcConto(Runtime& rt, const std::string& kind, const std::string& owner);
std::string getSconto(Runtime& rt, const std::string& kind, const std::string& code);
bool tvSconto(Runtime& rt, const std::string& kind, const std::string& code, int column, int length);
bool tlkpSc(Runtime& rt, const std::string& kind);
bool okSconto(Runtime& rt);
// The sub-account in `_VAR` checked against the flag of the account `kind`
// + `account`.
bool subAccountValid(Runtime& rt, const std::string& kind, const std::string& account);
bool calledFrom(Runtime& rt, const std::string& text);

}  // namespace kob::masterdata
