// The address book of the client's other program ("ana.txt", fields between
// "*"): which lines are parties, what each says, and how a party of the run
// is found again among those of the company.
//
//   "CF*01000123F*x*ROSSI SRL*VIA ROMA 1*MILANO*x*20100*..."  -> a supplier
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/journal_kinds.h"

namespace kob::importers::bremutal {

struct AddressLine {
  common::PartyKind kind = common::PartyKind::None;
  std::string otherCode;  // the other program's code (characters 6-11)
  std::string name, secondName, address, town, postalCode, phone, fax, vatNumber, fiscalCode;
};

// The fields of a party line up to the fiscal code, each closed by its "*";
// a line with fewer was cut.
inline constexpr size_t kPartyFields = 14;

// Whether the line is an address-book record of a customer or supplier:
// it begins "CF*" and its character 12 is "C" or "F".
bool isPartyLine(std::string_view line);
// The line's fields (texts trimmed); isPartyLine must hold.
AddressLine readAddressLine(std::string_view line);

// A party as the search knows it.
struct KnownParty {
  common::PartyKind kind = common::PartyKind::None;
  std::string code, vatNumber, fiscalCode, note;
};

// What a party is found by: the VAT number padded to 16 when there is one,
// else the fiscal code; empty when it has neither.
std::string searchKey(const std::string& vatNumber, const std::string& fiscalCode);

// The party of `line` among `known`: same kind and the same search key; a
// line with neither VAT number nor fiscal code is found by the other
// program's code kept in the note of a party that has neither either.
std::optional<KnownParty> findParty(const std::vector<KnownParty>& known, const AddressLine& line);

}  // namespace kob::importers::bremutal
