// The two fixed-position files of the client's other management system:
// its parties, and its documents as header lines (an "I" at position 214)
// followed by detail lines. Positions are 1-based; amounts are cents. The
// other system's document types and counter accounts are mapped here onto
// this system's document types and accounts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "books/common/journal_kinds.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::importers {

struct HolpenParty {
  common::PartyKind kind = common::PartyKind::Customer;
  std::string code;  // the other system's code
  std::string name, address, postcode, town, province, phone, fax;
  Date birth;
  std::string birthPlace, fiscalCode, vatNumber;
};

struct HolpenHeader {
  Date date;  // registration date
  std::string type;
  std::string number;
  Date docDate;
  common::PartyKind kind = common::PartyKind::Customer;
  std::string partyCode;  // the other system's code
  std::string ident;      // VAT number (11 characters) or fiscal code
  Cents debit, credit;
};

struct HolpenDetail {
  std::string account;  // the other system's counter-account code (6)
  std::string rate;     // trimmed
  Cents taxable, debit, credit;
};

// The width of a line of the documents file: a header ends with its "I" at
// 214, a detail line with its own mark there; a shorter line was cut.
inline constexpr size_t kHolpenDocumentWidth = 214;

// A line of the documents file: the year of positions 11-14 (0 when they
// are no year) and whether it is a header.
int holpenYear(std::string_view line);
bool holpenHeaderLine(std::string_view line);

// Each reader gives its record, or nothing with `problem` set (Italian); an
// amount that is no number of cents, or is negative, is named.
std::optional<HolpenParty> holpenParty(std::string_view line, std::string& problem);
std::optional<HolpenHeader> holpenHeader(std::string_view line, std::string& problem);
std::optional<HolpenDetail> holpenDetail(std::string_view line, std::string& problem);

// A document type of the other system.
struct HolpenType {
  enum Kind { Imported, Ignored, Unknown } kind = Unknown;
  std::string type;  // this system's type ("AU", "AF", "AR", "V2")
  char cls = ' ';    // "A" or "V"
};
HolpenType holpenType(std::string_view code);

// A counter account of the other system (6 characters as in the file): an
// automatic account ("011"), a fixed account ("500118"), or nothing when
// the code is not mapped.
struct HolpenAccount {
  bool automatic = false;
  std::string code;
};
std::optional<HolpenAccount> holpenAccount(std::string_view code);
// Whether a detail line's code is a counter account: it does not begin
// with "IVA", holds no "," and is neither "CASSA" nor "BANCA".
bool holpenCounterLine(std::string_view code);

// A date YYYYMMDD; the empty date when it is not one.
Date yyyymmdd(std::string_view text);
// A VAT rate code of the other system as this system writes it: a number
// right-aligned in 3 (" 22"), anything else as it stands.
std::string holpenVatCode(std::string_view rate);

}  // namespace kob::importers
