// Lines of the other package's exports, built field by field at their
// positions, for the tests of their import.
#pragma once

#include <string>

namespace kob::importers::test {

// `line` with `text` written from position `from` (1-based), padded with
// blanks as far as needed.
inline std::string putAt(std::string line, size_t from, const std::string& text) {
  if (line.size() < from - 1 + text.size()) line.resize(from - 1 + text.size(), ' ');
  line.replace(from - 1, text.size(), text);
  return line;
}

inline std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// "T": registration date and document date DDMMYYYY, kind (' ', 'A', 'V',
// 'C', 'S'), document number and registration number.
inline std::string headerLine(const std::string& date, char kind, const std::string& number = "",
                              const std::string& docDate = "", const std::string& registration = "") {
  std::string l = putAt("T", 2, date);
  l = putAt(l, 10, std::string(1, kind));
  l = putAt(l, 25, number);
  l = putAt(l, 31, docDate);
  return putAt(l, 71, registration);
}

// "C": the package's account and the signed amount in cents.
inline std::string accountLine(const std::string& account, long long cents) {
  return putAt(putAt("C", 2, account), 10, rightAligned(std::to_string(cents), 12));
}

// "I": taxable and VAT in cents, the flag and the rate code.
inline std::string vatLine(long long taxable, long long vat, const std::string& rate, char flag = ' ') {
  std::string l = putAt("I", 5, rightAligned(std::to_string(taxable), 12));
  l = putAt(l, 17, rightAligned(std::to_string(vat), 12));
  l = putAt(l, 29, std::string(1, flag));
  return putAt(l, 30, rate);
}

// An address-book line: the account (or group, master and number of a
// party), the name, the kind at 781 and the other fields at their places.
inline std::string addressLine(const std::string& account, const std::string& name, char kind,
                               const std::string& vat = "", const std::string& fiscalCode = "") {
  std::string l = putAt(account, 9, name);
  l = putAt(l, 101, "VIA ROMA 1");
  l = putAt(l, 149, "20100");
  l = putAt(l, 154, "MILANO");
  l = putAt(l, 190, "MI");
  l = putAt(l, 197, vat);
  l = putAt(l, 215, fiscalCode);
  l = putAt(l, 284, "02 1234567");
  l = putAt(l, 389, "info@esempio.it");
  return putAt(l, 781, std::string(1, kind));
}

}  // namespace kob::importers::test
