// Lines of the client's address book and purchase files, for the tests of
// their import.
#pragma once

#include <string>

namespace kob::importers::test {

// An address-book line: the other program's code and kind, then the fields
// from 4 on (name, address, town, postal code, phone, fax, VAT number and
// fiscal code at 4, 5, 6, 8, 9, 10, 13 and 14).
inline std::string partyLine(const std::string& code, char kind, const std::string& name, const std::string& town,
                             const std::string& cap, const std::string& vat, const std::string& cf) {
  return "CF*01" + code + std::string(1, kind) + "*X*" + name + "*VIA ROMA 1*" + town + "*X*" + cap +
         "*02 123*02 456*X*X*" + vat + "*" + cf + "*";
}

// A purchase header: number, party (code at characters 3-8, kind last) and
// the date of the document and of its registration.
inline std::string invoiceHeader(const std::string& number, const std::string& party,
                                 const std::string& date = "03/02/2026") {
  return "T*FF*" + number + "*" + date + "*" + party + "*  ACQUISTO MERCI  *" + date + "*";
}

// A purchase row: the rate at field 12, the taxable in cents at field 17.
inline std::string invoiceRow(const std::string& rate, const std::string& cents) {
  std::string l = "R";
  for (int f = 2; f <= 17; ++f) l += "*" + (f == 12 ? rate : f == 17 ? cents : std::string("x"));
  return l + "*";
}

}  // namespace kob::importers::test
